/*
 * Finds the nearest box that a ray enters. Raycast filters the current world's colliders by state
 * and layer and hands each to RaycastCollider, which moves the ray into the box's local space and
 * intersects it with the three pairs of faces. The best distance so far becomes the limit for the
 * next box.
 */
#include "engine/physics/Physics.h"

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace wg {

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

std::optional<RaycastHit> Physics::RaycastCollider(const Ray& ray, BoxCollider& collider,
                                                   float maxDistance) {
    // Written as a negation so that a NaN distance is refused as well.
    if (!(maxDistance >= 0.0f) || glm::dot(ray.direction, ray.direction) == 0.0f) return std::nullopt;
    const glm::mat4 toWorld = collider.transform().LocalToWorldMatrix();
    // A box squashed flat on some axis cannot be entered; its inverse would be garbage.
    if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) return std::nullopt;
    const glm::mat4 toLocal = glm::inverse(toWorld);

    // An affine map keeps the ray parameter, so t in local space is the world distance.
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 half = glm::abs(collider.size) * 0.5f;
    const glm::vec3 lo = collider.center - half;
    const glm::vec3 hi = collider.center + half;

    // The ray is inside the box where the spans of all three axes overlap: from the latest entry
    // to the earliest exit. With a unit box at the origin and a ray from z = -5 along +z, the z
    // span is 4.5 to 5.5, so it enters at 4.5 through the low face.
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float oa = o[axis], da = d[axis];
        // Parallel to this pair of faces: the ray either lies between them throughout or misses,
        // and dividing by `da` would be meaningless.
        if (std::abs(da) < 1e-12f) {
            if (oa < lo[axis] || oa > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - oa) / da;
        float t1 = (hi[axis] - oa) / da;
        float sign = -1.0f; // entering through the low face: its normal points to -axis
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return std::nullopt;
    }
    // A negative entry means the box is behind the ray or the ray starts inside it; neither is a
    // hit. Starting exactly on the entry face counts, at distance 0.
    if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return std::nullopt;

    RaycastHit hit;
    hit.collider = &collider;
    hit.distance = tEnter;
    hit.point = ray.GetPoint(tEnter);
    glm::vec3 localNormal(0.0f);
    localNormal[enterAxis] = enterSign;
    // The inverse transpose keeps the normal perpendicular to the face under uneven scale, where
    // the plain matrix would tilt it.
    const glm::vec3 worldNormal = glm::inverseTranspose(glm::mat3(toWorld)) * localNormal;
    hit.normal = glm::normalize(worldNormal);
    return hit;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
    World* world = World::Current();
    if (!world) return false;
    std::optional<RaycastHit> best;
    // Kept between casts: a cast per press must not reach the heap.
    static std::vector<BoxCollider*> colliders;
    world->FindObjectsOfType(colliders);
    for (BoxCollider* c : colliders) {
        if (!c->IsQueryable() || !LayerMask::Contains(layerMask, c->Layer())) continue;
        const float limit = best ? best->distance : maxDistance;
        auto h = RaycastCollider(ray, *c, limit);
        // The limit is inclusive, so a box at an equal distance still comes back; the strict
        // comparison keeps the one found first.
        if (h && (!best || h->distance < best->distance)) best = h;
    }
    if (!best) return false;
    // `hit` is written only on success, so a miss leaves the caller's value alone.
    hit = *best;
    return true;
}

} // namespace wg
