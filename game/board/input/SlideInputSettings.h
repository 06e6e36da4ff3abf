#pragma once
// The slide input's tuning values, the "slideInput" object of content/settings/MainScene.json
// (format in content/README.md). Other objects of that file belong to other readers and are not
// looked at here. A missing or mistyped field fails the load with one line naming file, field and
// reason.
#include <string_view>

#include "engine/core/Json.h"

#include "game/framework/SettingsReader.h"

namespace wg {

struct SlideInputSettings {
    static constexpr std::string_view kAssetPath = "settings/MainScene.json";

    // Board units per unit of pointer drag (a pixel, with the touch area's sensitivity at 1).
    float scrollSensitivity = 0.0f;
    // Drag along one axis, in pointer drag units, that chooses that axis for the slide.
    float slideDeltaToSelectAxis = 0.0f;
    // How far into the scene a press looks for a block, scene units.
    float raycastDistance = 0.0f;

    static bool Read(const Json& file, SettingsReader& reader, SlideInputSettings& out);
};

} // namespace wg
