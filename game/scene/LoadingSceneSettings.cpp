#include "game/scene/LoadingSceneSettings.h"

namespace wg {

bool LoadingSceneSettings::Read(const Json& file, SettingsReader& reader, LoadingSceneSettings& out) {
    if (!reader.OnlyKnown(file, "", {"loadTimeBeforeScene", "loadTimeAfterScene", "maxSceneLoadTime", "frameRate",
                                     "backgroundColor", "barColor", "barTrackColor", "barWidth"}) ||
        !reader.NonNegative(file, "", "loadTimeBeforeScene", out.loadTimeBeforeScene) ||
        !reader.NonNegative(file, "", "loadTimeAfterScene", out.loadTimeAfterScene) ||
        !reader.NonNegative(file, "", "maxSceneLoadTime", out.maxSceneLoadTime) ||
        !reader.Int(file, "", "frameRate", out.frameRate) || !reader.Color(file, "", "backgroundColor", out.backgroundColor) ||
        !reader.Color(file, "", "barColor", out.barColor) || !reader.Color(file, "", "barTrackColor", out.barTrackColor) ||
        !reader.Positive(file, "", "barWidth", out.barWidth))
        return false;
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
