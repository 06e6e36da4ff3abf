#pragma once
// Position, rotation and scale of a scene object relative to its parent. Left-handed, y up, as the
// game's content is authored: Euler angles in degrees, applied z first, then x, then y.
// World values are cached and recomputed only after the object or one of its ancestors changed:
// every jelly reads its world pose each frame, and walking the chain each time dominated a frame.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace wg {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }

    Transform* Parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t index) const { return _children[index]; }
    const std::vector<Transform*>& Children() const { return _children; }
    // Room for this many children, so parenting them later allocates nothing.
    void ReserveChildren(size_t count) { _children.reserve(count); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(glm::vec3 p) {
        _localPosition = p;
        MarkWorldDirty(kWorldMatrix);
    }
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(glm::quat q) {
        _localRotation = glm::normalize(q);
        MarkWorldDirty(kWorldAll);
    }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(glm::vec3 s) {
        _localScale = s;
        MarkWorldDirty(kWorldMatrix | kWorldScale);
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // World scale as the product of the local scales up the chain (exact without rotated
    // non-uniform parents, which the game never has).
    glm::vec3 LossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();

    // Which cached world values are stale. A stale value is stale in every descendant too, so
    // marking stops at an object that already has those bits.
    static constexpr uint8_t kWorldMatrix = 1, kWorldRotation = 2, kWorldScale = 4, kWorldAll = 7;
    void MarkWorldDirty(uint8_t bits);
    const glm::mat4& WorldMatrix() const;
    const glm::quat& WorldRotation() const;
    const glm::vec3& WorldScale() const;

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _worldMatrix{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _worldScale{1.0f};
    mutable uint8_t _worldDirty = kWorldAll;
};

namespace Rotation {
// Euler angles (degrees) to a rotation: z first, then x, then y.
glm::quat Euler(glm::vec3 degrees);
// The inverse, each angle in [0, 360).
glm::vec3 ToEuler(glm::quat q);
glm::quat AngleAxis(float degrees, glm::vec3 axis);
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0, 1, 0});
} // namespace Rotation

} // namespace wg
