#pragma once
// A camera maps between the world and the screen. Left-handed like the scene: it looks along its
// transform's +z with +y up; its scale is ignored.
//
// Coordinates:
//   viewport: (0, 0) bottom-left to (1, 1) top-right;
//   screen:   pixels, (0, 0) bottom-left to (Screen::Width(), Screen::Height());
//   z of both: distance in front of the camera along its view direction, in world units.
// The aspect ratio follows the Screen unless aspectOverride is positive.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/physics/Ray.h"

namespace wg {

class Camera : public Behaviour {
    WG_COMPONENT(Camera)

    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float aspectOverride = 0.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = ~0; // layers this camera draws
    float depth = 0.0f;   // cameras draw in increasing depth

    static constexpr const char* kMainCameraTag = "MainCamera";

    float Aspect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    // From the near plane through the point; for a perspective camera away from its position.
    Ray ViewportPointToRay(glm::vec2 viewport) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;

    // World to the camera's own left-handed space (x right, y up, z forward).
    glm::mat4 WorldToCameraMatrix() const;
    // Camera space to clip space with depth in [-1, 1] (GL convention), near plane at -1.
    glm::mat4 ProjectionMatrix() const;

    // The first active, enabled camera whose object is tagged "MainCamera", or nullptr.
    static Camera* Main();

private:
    // Half extents of the view at distance z (orthographic: independent of z).
    glm::vec2 HalfExtentsAt(float z) const;
    glm::vec3 CameraToWorld(glm::vec3 local) const;
    glm::vec3 WorldToCamera(glm::vec3 world) const;
};

} // namespace wg
