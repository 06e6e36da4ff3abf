#pragma once
// The scene fog of the game, read from content/settings/FogSettings.json (format in
// content/README.md). Every field is required; a missing or mistyped one fails the load
// with one line naming the file, the field and the reason.
#include <string_view>

#include <glm/glm.hpp>
#include "engine/core/Json.h"

#include "engine/render/RenderSettings.h"
#include "game/framework/SettingsReader.h"

namespace wg {

struct FogSettings {
    static constexpr std::string_view kAssetPath = "settings/FogSettings.json";

    struct FogConfig {
        bool isEnabled = false;
        FogMode mode = FogMode::Linear;
        float startDistance = 0.0f;
        float endDistance = 0.0f;
        float density = 0.0f;
        glm::vec4 color{0.0f};
        // Only for editing tools: when set, a tool stores the scene's current fog into this config.
        // The game never reads it.
        bool saveInEditor = false;

        // The editing tools' "store what the scene shows" step.
        void CaptureFrom(const SceneFog& fog);
    };

    FogConfig gameFog{};

    static bool Read(const Json& file, SettingsReader& reader, FogSettings& out);
};

// "Linear", "Exponential" or "ExponentialSquared"; false for any other name.
bool FogModeFromName(std::string_view name, FogMode& out);

} // namespace wg
