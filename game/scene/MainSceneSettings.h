#pragma once
// The values the main scene's objects carry, as a designer sets them: the camera that frames the
// board, where the board stands, the canvas and the touch area. Read from
// content/settings/MainScene.json; a missing or mistyped field stops start-up with one line.
#include <string_view>

#include <glm/glm.hpp>
#include "engine/core/Json.h"

#include "engine/ui/Canvas.h"
#include "game/framework/SettingsReader.h"

namespace wg {

struct MainSceneSettings {
    static constexpr std::string_view kAssetPath = "settings/MainScene.json";

    struct CameraSettings {
        glm::vec3 position{0.0f};
        glm::vec3 eulerAngles{0.0f};
        bool orthographic = true;
        float orthographicSize = 0.0f;
        float fieldOfView = 0.0f;
        float nearClipPlane = 0.0f;
        float farClipPlane = 0.0f;
        // Share of the screen's width (or height, on a wide screen) left free each side of the board.
        float boardMargin = 0.0f;
        // Shares of the screen's height above and below the board kept for the interface (the
        // HUD, the start prompt); the board is centred in the band between them.
        float boardTopReserved = 0.0f;
        float boardBottomReserved = 0.0f;
    };
    struct CanvasSettings {
        glm::vec2 referenceResolution{0.0f};
        ui::CanvasScaleMode scaleMode = ui::CanvasScaleMode::FitReference;
        float matchWidthOrHeight = 0.0f; // read only for "matchWidthOrHeight"
    };
    struct TouchpadSettings {
        float horizontalSensitivity = 0.0f;
        float verticalSensitivity = 0.0f;
    };

    CameraSettings camera;
    glm::vec3 boardPosition{0.0f};
    CanvasSettings canvas;
    TouchpadSettings touchpad;

    static bool Read(const Json& file, SettingsReader& reader, MainSceneSettings& out);
};

} // namespace wg
