#include "game/board/input/SlideInputSettings.h"

#include <string>

namespace wg {

bool SlideInputSettings::Read(const Json& file, SettingsReader& reader, SlideInputSettings& out) {
    if (!file.IsObject()) return reader.Fail("", {"must be an object, not ", SettingsReader::KindName(file)});
    const Json* section = reader.Object(file, "", "slideInput");
    if (!section) return false;
    // A misspelt name would otherwise leave the designer's value unread without a word.
    for (const auto& [key, value] : section->Members()) {
        (void)value;
        if (key != "scrollSensitivity" && key != "slideDeltaToSelectAxis" && key != "raycastDistance")
            return reader.Fail(SettingsReader::Join("slideInput", key), "is not a known field");
    }
    // A sensitivity of 0 would make every slide stand still; a reversed one would move rows
    // against the finger.
    return reader.Positive(*section, "slideInput", "scrollSensitivity", out.scrollSensitivity) &&
           reader.NonNegative(*section, "slideInput", "slideDeltaToSelectAxis", out.slideDeltaToSelectAxis) &&
           reader.Positive(*section, "slideInput", "raycastDistance", out.raycastDistance);
}

} // namespace wg
