#pragma once
// What the level loader and the level checks report to a level designer.
#include <string>
#include <string_view>

namespace wg {

enum class LevelFindingSeverity { Warning, Error };

std::string_view EnumName(LevelFindingSeverity severity); // "warning", "error"

struct LevelFinding {
    LevelFindingSeverity severity = LevelFindingSeverity::Error;
    // Where in the level file, as a path such as "mainField.cells[2][3]" or "goals[0].value";
    // empty for the file as a whole (unreadable, not JSON).
    std::string field;
    std::string message;

    bool IsError() const { return severity == LevelFindingSeverity::Error; }
    // "levels/001.json: error: mainField.cells[2][3]: unknown colour \"orange\" ..."
    std::string Format(std::string_view levelName) const;

    friend bool operator==(const LevelFinding&, const LevelFinding&) = default;
};

} // namespace wg
