#include "game/board/input/SlideInputSettings.h"

#include <string>

#include <cstddef>

namespace wg {
namespace {

using Field = SettingsReader::Field;
using Kind = Field::Kind;
// A sensitivity of 0 would make every slide stand still; a reversed one would move rows
// against the finger.
constexpr Field kFields[] = {
    {"scrollSensitivity", Kind::Positive, offsetof(SlideInputSettings, scrollSensitivity)},
    {"slideDeltaToSelectAxis", Kind::NonNegative, offsetof(SlideInputSettings, slideDeltaToSelectAxis)},
    {"raycastDistance", Kind::Positive, offsetof(SlideInputSettings, raycastDistance)},
};

} // namespace

bool SlideInputSettings::Read(const Json& file, SettingsReader& reader, SlideInputSettings& out) {
    if (!file.IsObject()) return reader.Fail("", {"must be an object, not ", SettingsReader::KindName(file)});
    // A misspelt name would otherwise leave the designer's value unread without a word.
    return reader.Section(file, "slideInput", &out, kFields);
}

} // namespace wg
