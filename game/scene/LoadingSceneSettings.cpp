/*
 * Reads the loading scene's settings through a field table, then checks the limits that involve
 * several fields or a range.
 */
#include "game/scene/LoadingSceneSettings.h"

#include <cstddef>

namespace wg {
namespace {

using Field = SettingsReader::Field;
using Kind = Field::Kind;
// One name gives both the file's key and the member's offset, so renaming a member also renames
// its key.
#define WG_FIELD(kind, name) {#name, Kind::kind, offsetof(LoadingSceneSettings, name)}
constexpr Field kFields[] = {
    WG_FIELD(NonNegative, loadTimeBeforeScene),
    WG_FIELD(NonNegative, loadTimeAfterScene),
    WG_FIELD(NonNegative, maxSceneLoadTime),
    WG_FIELD(Int, frameRate),
    WG_FIELD(Color, backgroundColor),
    WG_FIELD(Color, barColor),
    WG_FIELD(Color, barTrackColor),
    WG_FIELD(Positive, barWidth),
};
#undef WG_FIELD

} // namespace

// The limits are tested on values already written to out, so after a false return out may hold
// rejected values. The limits themselves are allowed: 2 + 8 seconds passes, 3 + 8 fails.
bool LoadingSceneSettings::Read(const Json& file, SettingsReader& reader, LoadingSceneSettings& out) {
    if (!reader.OnlyFields(file, "", kFields) || !reader.Fields(file, "", &out, kFields)) return false;
    // A bar that is never full would keep the loading screen up for ever.
    if (out.loadTimeBeforeScene + out.loadTimeAfterScene > 10.0f)
        return reader.Fail("loadTimeAfterScene", "the bar must fill within 10 s (loadTimeBeforeScene + loadTimeAfterScene)");
    if (out.maxSceneLoadTime > out.loadTimeAfterScene)
        return reader.Fail("maxSceneLoadTime", "must not be above loadTimeAfterScene");
    if (out.frameRate < 15 || out.frameRate > 240) return reader.Fail("frameRate", "must be from 15 to 240");
    if (out.barWidth > 1080.0f) return reader.Fail("barWidth", "must fit the 1080-unit-wide screen");
    return true;
}

} // namespace wg
