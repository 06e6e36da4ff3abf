#pragma once
// The loading scene's values: how the bar paces the main scene's load, the frame-rate cap and
// the look of the screen. Read from content/settings/LoadingScene.json; a missing or mistyped
// field stops start-up with one line naming the file and the field.
//
// The bar is full at loadTimeBeforeScene + loadTimeAfterScene seconds; with the shipped values a
// fast machine shows the start screen within a second of the first frame.
#include <string_view>

#include <glm/glm.hpp>
#include "engine/core/Json.h"

#include "game/framework/SettingsReader.h"

namespace wg {

struct LoadingSceneSettings {
    static constexpr std::string_view kAssetPath = "settings/LoadingScene.json";

    float loadTimeBeforeScene = 0.25f;
    float loadTimeAfterScene = 0.5f;
    float maxSceneLoadTime = 0.2f;
    int frameRate = 60;
    glm::vec4 backgroundColor{0.40f, 0.30f, 0.62f, 1.0f};
    glm::vec4 barColor{1.0f};
    glm::vec4 barTrackColor{0.0f, 0.0f, 0.0f, 0.25f};
    float barWidth = 640.0f;

    static bool Read(const Json& file, SettingsReader& reader, LoadingSceneSettings& out);
};

} // namespace wg
