/*
 * Converts points between world, camera, viewport and pixel space, and builds the matching rays
 * and matrices. HalfExtentsAt gives both viewport mappings their scale, so projecting and
 * unprojecting agree at the same depth. The screen versions add only a pixel scale and hand over
 * to the viewport ones. Results are computed on each call from the settings, the transform and
 * Screen, so a change shows at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"

namespace wg {
namespace {

// Degenerate settings are clamped rather than allowed to produce infinities.
constexpr float kMinExtent = 1e-6f;

float SafeFov(float degrees) { return std::clamp(degrees, 1e-3f, 179.0f); }

} // namespace

float Camera::Aspect() const {
    // Zero or a negative override falls through to the Screen, whose setter refuses non-positive
    // sizes, so the division has a non-zero height.
    if (aspectOverride > 0.0f) return aspectOverride;
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }

glm::vec2 Camera::HalfExtentsAt(float z) const {
    const float halfHeight = orthographic
                                 ? std::max(std::abs(orthographicSize), kMinExtent)
                                 : z * std::tan(glm::radians(SafeFov(fieldOfView)) * 0.5f);
    return {halfHeight * Aspect(), halfHeight};
}

glm::vec3 Camera::WorldToCamera(glm::vec3 world) const {
    const Transform& t = transform();
    // Exact reverse of CameraToWorld: the position comes off before the rotation is undone.
    return glm::inverse(t.Rotation()) * (world - t.Position());
}

glm::vec3 Camera::CameraToWorld(glm::vec3 local) const {
    const Transform& t = transform();
    return t.Position() + t.Rotation() * local;
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec3 c = WorldToCamera(world);
    float z = c.z;
    // A point in the camera's own plane has no projection; nudge it instead of dividing by zero.
    if (!orthographic && std::abs(z) < kMinExtent) z = std::copysign(kMinExtent, z);
    const glm::vec2 half = HalfExtentsAt(z);
    // Returns the true depth, not the nudged one used for the division.
    return {(c.x / half.x + 1.0f) * 0.5f, (c.y / half.y + 1.0f) * 0.5f, c.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    const glm::vec2 half = HalfExtentsAt(viewport.z);
    return CameraToWorld({(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, viewport.z});
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
            viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    const glm::vec3 onNear = ViewportToWorldPoint({viewport, nearClipPlane});
    if (orthographic) return Ray(onNear, transform().Forward());
    // Any second depth lies on the same line through the camera, so one unit past the near plane
    // will do. The difference is not unit length.
    const glm::vec3 onFar = ViewportToWorldPoint({viewport, nearClipPlane + 1.0f});
    return Ray(onNear, onFar - onNear);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::vec3 v = ScreenToViewportPoint({screen, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = transform();
    // The right-hand factor applies first: move the camera to the origin, then rotate.
    return glm::mat4_cast(glm::inverse(t.Rotation())) * glm::translate(glm::mat4(1.0f), -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        // The argument is arbitrary, since orthographic extents ignore z.
        const glm::vec2 half = HalfExtentsAt(1.0f);
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(SafeFov(fieldOfView)), Aspect(), nearClipPlane, farClipPlane);
}

Camera* Camera::Main() {
    World* world = World::Current();
    if (!world) return nullptr;
    static std::vector<Camera*> cameras; // kept between calls for its capacity
    world->FindObjectsOfType(cameras);
    // With several matches the listing order decides; depth plays no part.
    for (Camera* c : cameras)
        if (c->IsActiveAndEnabled() && c->gameObject().CompareTag(kMainCameraTag)) return c;
    return nullptr;
}

} // namespace wg
