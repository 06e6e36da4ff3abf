/*
 * Converts between Euler angles and quaternions, and keeps a tree of transforms whose world values
 * are computed on demand. Setters store local values, converting from world space through the
 * parent where needed, and then mark cached world values stale here and in the descendants. A
 * world read climbs to the nearest ancestor with a fresh value and fills the caches on its way
 * back down. Re-parenting moves an object between child lists and scene root lists, and can
 * rebuild its local values so that its world pose stays.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace wg {

namespace Rotation {
glm::quat AngleAxis(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

// Ry * Rx * Rz written out: the terms the zero components drop, so the result is the same as
// multiplying the three axis rotations, at a fraction of the cost (jelly bones call it per frame).
glm::quat Euler(glm::vec3 d) {
    // Quaternions use half angles. Euler(0, 90, 0) has cy = sy = 0.7071, cx = cz = 1 and sx = sz =
    // 0, which gives w = y = 0.7071 and x = z = 0.
    const float hy = glm::radians(d.y) * 0.5f, hx = glm::radians(d.x) * 0.5f, hz = glm::radians(d.z) * 0.5f;
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cz = std::cos(hz), sz = std::sin(hz);
    // a = Ry * Rx
    const float aw = cy * cx, ax = cy * sx, ay = sy * cx, az = -(sy * sx);
    return glm::quat(aw * cz - az * sz, ax * cz + ay * sz, ay * cz - ax * sz, aw * sz + az * cz);
}

glm::vec3 ToEuler(glm::quat q) {
    // Rotation matrix R = Ry * Rx * Rz; glm indexes [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // In this rotation order the element equals -sin(x), so x can be read from it alone.
    const float m12 = m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told
        // apart. The whole turn goes to y and z becomes 0: angles (90, 30, 10) come back as about
        // (90, 20, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float deg = glm::degrees(radians);
        deg = std::fmod(deg, 360.0f);
        if (deg < 0.0f) deg += 360.0f;
        // Adding 360 to a tiny negative angle can round to 360 itself, which is outside the
        // promised range, so values this close fold to 0. An ordinary negative angle such as -30
        // becomes 330.
        if (deg >= 359.9999f) deg = 0.0f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    const float len = glm::length(forward);
    // Too short to give a direction, so the result is no rotation rather than a division by almost
    // zero.
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // When up is parallel to forward their cross product vanishes. The x axis stands in for up, so
    // looking straight up or down with the default up still gives a valid rotation.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m;
    // The columns are where the x, y and z axes end up. They are perpendicular unit vectors with
    // right x up = forward, which the conversion to a quaternion needs.
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}
} // namespace Rotation

glm::vec3 Transform::LocalEulerAngles() const { return Rotation::ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    _localRotation = Rotation::Euler(degrees);
    MarkWorldDirty(kWorldAll);
}

void Transform::MarkWorldDirty(uint8_t bits) {
    if ((_worldDirty & bits) == bits) return;
    _worldDirty = static_cast<uint8_t>(_worldDirty | bits);
    for (Transform* child : _children) child->MarkWorldDirty(bits);
}

// Each is the same product, in the same order, as walking the chain would give.
const glm::mat4& Transform::WorldMatrix() const {
    if (_worldDirty & kWorldMatrix) {
        // Reading the parent first also refreshes its cache, so a fresh value here implies fresh
        // ones in the ancestors. The early stop in MarkWorldDirty depends on that.
        _worldMatrix = _parent ? _parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
        _worldDirty = static_cast<uint8_t>(_worldDirty & ~kWorldMatrix);
    }
    return _worldMatrix;
}

const glm::quat& Transform::WorldRotation() const {
    if (_worldDirty & kWorldRotation) {
        _worldRotation = _parent ? _parent->WorldRotation() * _localRotation : _localRotation;
        _worldDirty = static_cast<uint8_t>(_worldDirty & ~kWorldRotation);
    }
    return _worldRotation;
}

const glm::vec3& Transform::WorldScale() const {
    if (_worldDirty & kWorldScale) {
        _worldScale = _parent ? _parent->WorldScale() * _localScale : _localScale;
        _worldDirty = static_cast<uint8_t>(_worldDirty & ~kWorldScale);
    }
    return _worldScale;
}

glm::mat4 Transform::LocalMatrix() const {
    // Points are scaled first, then rotated, then moved. With scale 2, a 90 degree turn about y
    // and position (5, 0, 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), then (5, 0,
    // -2).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const { return WorldMatrix(); }

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(glm::vec3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    // Moving an object alters no world rotation or scale, so those caches stay valid.
    MarkWorldDirty(kWorldMatrix);
}

glm::quat Transform::Rotation() const { return WorldRotation(); }

void Transform::SetRotation(glm::quat world) {
    // World rotation is parent * local, so the parent's inverse goes on the left. Under a parent
    // turned 90 degrees about y, a world turn of 120 about y is stored as 30.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * world : world);
    MarkWorldDirty(kWorldAll);
}

glm::vec3 Transform::EulerAngles() const { return Rotation::ToEuler(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(Rotation::Euler(degrees)); }

glm::vec3 Transform::LossyScale() const { return WorldScale(); }

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Applies rotation only, so unlike TransformPoint the result ignores position and scale and keeps
// its length.
glm::vec3 Transform::TransformDirection(glm::vec3 local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const { return glm::inverse(Rotation()) * world; }

int Transform::GetSiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : _owner->GetScene()->roots;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == this) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = _parent ? _parent->_children : _owner->GetScene()->roots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // The index counts positions after the removal: moving A to 1 in [A, B, C] gives [B, A, C].
    // Negative values become 0 and large ones mean the end, which SetAsLastSibling relies on.
    const size_t at = std::min(static_cast<size_t>(std::max(index, 0)), siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the object itself, so it counts as its own child; SetParent thereby also refuses
    // to parent an object to itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// Leaves the object in no sibling list, so the caller must add it to one, as SetParent does next.
void Transform::DetachFromParent() {
    auto& siblings = _parent ? _parent->_children : _owner->GetScene()->roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    MarkWorldDirty(kWorldAll);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    // Read while the old parent is still linked; after detaching, these would give the local
    // values.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();

    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        _owner->MoveToScene(parent->_owner->GetScene());
    } else {
        _owner->GetScene()->roots.push_back(this);
    }
    // Returns at once if the marks set by detaching still stand; it matters when a world value was
    // read and cached since.
    MarkWorldDirty(kWorldAll);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Undoes the new parent's scale per axis: world scale 2 under a parent scale of 4 is
        // stored as 0.5. An axis where the parent has scale 0 gets 0, which avoids dividing by
        // zero.
        _localScale = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
        MarkWorldDirty(kWorldAll);
    }
    // Comes last, when the links, lists and pose are final; the early returns above change nothing
    // and do not notify.
    _owner->GetWorld().OnHierarchyChanged(*_owner);
}

} // namespace wg
