#pragma once
// Small types shared by the tween engine and its handles.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/InplaceFunction.h"

namespace wg::tween {

// How a kill ends a tween or a sequence: where it stands, or at its end first (for endless loops
// the end of the current loop), firing the callbacks passed on the way and OnComplete. OnKill
// follows either way.
enum class KillMode { Stop, JumpToEnd };

enum class LoopType {
    Restart, // every loop plays from the start again
    Yoyo,    // every other loop plays backwards
};

// Room for a callback's captures: an owner pointer plus a stored callback of the game.
inline constexpr std::size_t kCallbackCapacity = 64;
// Room for a getter or setter: a pointer or two (transform, material, owner).
inline constexpr std::size_t kAccessorCapacity = 48;

using Callback = InplaceFunction<void(), kCallbackCapacity>;

// The values a tween can drive. Colours are glm::vec4 (r, g, b, a); rotations slerp.
enum class ValueKind : uint8_t { Float, Vec2, Vec3, Vec4, Quat };

template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
                     std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> ||
                     std::is_same_v<T, glm::quat>;

// Every value travels through the engine packed into a vec4 (quaternions as x, y, z, w).
template <TweenValue T>
constexpr ValueKind KindOf() {
    if constexpr (std::is_same_v<T, float>) return ValueKind::Float;
    else if constexpr (std::is_same_v<T, glm::vec2>) return ValueKind::Vec2;
    else if constexpr (std::is_same_v<T, glm::vec3>) return ValueKind::Vec3;
    else if constexpr (std::is_same_v<T, glm::vec4>) return ValueKind::Vec4;
    else return ValueKind::Quat;
}

template <TweenValue T>
glm::vec4 Pack(const T& v) {
    if constexpr (std::is_same_v<T, float>) return {v, 0.0f, 0.0f, 0.0f};
    else if constexpr (std::is_same_v<T, glm::vec2>) return {v.x, v.y, 0.0f, 0.0f};
    else if constexpr (std::is_same_v<T, glm::vec3>) return {v.x, v.y, v.z, 0.0f};
    else if constexpr (std::is_same_v<T, glm::vec4>) return v;
    else return {v.x, v.y, v.z, v.w};
}

template <TweenValue T>
T Unpack(const glm::vec4& v) {
    if constexpr (std::is_same_v<T, float>) return v.x;
    else if constexpr (std::is_same_v<T, glm::vec2>) return {v.x, v.y};
    else if constexpr (std::is_same_v<T, glm::vec3>) return {v.x, v.y, v.z};
    else if constexpr (std::is_same_v<T, glm::vec4>) return v;
    else return glm::quat(v.w, v.x, v.y, v.z);
}

using PackedGetter = InplaceFunction<glm::vec4(), kAccessorCapacity>;
using PackedSetter = InplaceFunction<void(const glm::vec4&), kAccessorCapacity>;

// Position shake: random offsets around the start position, returning to it at the end.
struct ShakeParams {
    float duration = 0.5f;
    glm::vec3 strength{1.0f};
    int vibrato = 10;          // offsets per second
    float randomness = 90.0f;  // degrees each new direction may turn away from the reverse of the last
    bool fadeOut = true;       // offsets shrink to 0 towards the end
};

} // namespace wg::tween
