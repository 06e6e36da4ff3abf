#pragma once
// Scene-wide render settings the renderer back end reads each frame; for now the fog. Process-wide,
// reset to the defaults below by the static-state reset.
#include <glm/glm.hpp>

namespace wg {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct SceneFog {
    bool enabled = false;
    FogMode mode = FogMode::ExponentialSquared;
    glm::vec4 color{0.5f, 0.5f, 0.5f, 1.0f};
    float density = 0.01f;        // the exponential modes
    float startDistance = 0.0f;   // linear mode, distance from the camera
    float endDistance = 300.0f;   // linear mode

    // How much fog covers a point at `distance` from the camera: 0 clear, 1 all fog colour.
    float Amount(float distance) const;
};

class RenderSettings {
public:
    static SceneFog& Fog();
};

} // namespace wg
