/*
 * Builds the text of a finding from level name, severity, field and message; an empty level name
 * or field is left out together with its colon.
 */
#include "game/flow/LevelFinding.h"

namespace wg {

std::string_view EnumName(LevelFindingSeverity severity) {
    switch (severity) {
    case LevelFindingSeverity::Warning: return "warning";
    case LevelFindingSeverity::Error: return "error";
    }
    return {};
}

std::string LevelFinding::Format(std::string_view levelName) const {
    std::string line;
    if (!levelName.empty()) line.append(levelName).append(": ");
    line.append(EnumName(severity)).append(": ");
    if (!field.empty()) line.append(field).append(": ");
    line.append(message);
    return line;
}

} // namespace wg
