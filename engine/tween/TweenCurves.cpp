/*
 * Computes the geometry for path and shake tweens. For a path, SampleCatmullRom builds a polyline
 * with its running lengths, and PointAtLengthFraction reads that pair, which must keep equal
 * sizes. For a shake, MakeShakeOffsets draws a list of keys once and ShakeOffsetAt interpolates
 * between them, so playback uses no random numbers.
 */
#include "engine/tween/TweenCurves.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace wg::tween {
namespace {

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 shape the tangents, which at p1 is (p2 - p0) / 2.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

// Uniform height plus uniform angle spreads directions evenly over the sphere. The max keeps
// rounding from putting a negative number under the root.
glm::vec3 RandomUnit(RandomStream& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

} // namespace

void SampleCatmullRom(const glm::vec3& first, std::span<const glm::vec3> rest,
                      std::vector<glm::vec3>& points, std::vector<float>& cumulative) {
    points.clear();
    cumulative.clear();
    const std::size_t count = rest.size() + 1;
    auto control = [&](std::ptrdiff_t i) -> const glm::vec3& {
        // Neighbours beyond the path repeat its end points: -1 reads first, and count reads the
        // last waypoint.
        i = std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(count) - 1);
        return i == 0 ? first : rest[static_cast<std::size_t>(i - 1)];
    };
    points.push_back(first);
    cumulative.push_back(0.0f);
    for (std::size_t s = 0; s + 1 < count; ++s) {
        const auto i = static_cast<std::ptrdiff_t>(s);
        for (int k = 1; k <= kPathPointsPerSegment; ++k) {
            const glm::vec3 p = k == kPathPointsPerSegment
                                    ? control(i + 1)
                                    : CatmullRom(control(i - 1), control(i), control(i + 1), control(i + 2),
                                                 static_cast<float>(k) / kPathPointsPerSegment);
            // The length goes in before the point, because points.back() must still be the
            // previous sample.
            cumulative.push_back(cumulative.back() + glm::length(p - points.back()));
            points.push_back(p);
        }
    }
}

glm::vec3 PointAtLengthFraction(std::span<const glm::vec3> points, std::span<const float> cumulative,
                                float fraction) {
    if (points.empty()) return glm::vec3(0.0f);
    const float total = cumulative.back();
    // A path with no length has nothing to divide by, so it rests on its last point.
    if (fraction >= 1.0f || total <= 0.0f) return points.back();
    if (fraction <= 0.0f) return points.front();
    const float distance = fraction * total;
    // Finds the first sample strictly beyond distance, so i is at least 1. With lengths 0, 2, 6
    // and fraction 0.5, distance is 3, i is 2 and u is (3 - 2) / 4 = 0.25.
    const auto it = std::upper_bound(cumulative.begin(), cumulative.end(), distance);
    const auto i = static_cast<std::size_t>(std::distance(cumulative.begin(), it));
    if (i >= points.size()) return points.back();
    const float segment = cumulative[i] - cumulative[i - 1];
    const float u = segment > 0.0f ? (distance - cumulative[i - 1]) / segment : 1.0f;
    return glm::mix(points[i - 1], points[i], u);
}

void MakeShakeOffsets(const ShakeParams& params, RandomStream& random, std::vector<glm::vec3>& offsets) {
    offsets.clear();
    const float perSecond = static_cast<float>(std::max(params.vibrato, 1));
    // Vibrato 10 over 0.5 s gives 5 segments and 6 keys. The minimum of 2 leaves at least one key
    // between the zero ends.
    const int segments = std::max(2, static_cast<int>(std::lround(perSecond * std::max(params.duration, 0.0f))));
    const float randomness = std::clamp(params.randomness, 0.0f, 180.0f);
    offsets.push_back(glm::vec3(0.0f));
    glm::vec3 direction = RandomUnit(random);
    for (int k = 1; k < segments; ++k) {
        if (k > 1) {
            // Turn the reverse of the last direction by up to `randomness` about a random
            // perpendicular axis, so successive offsets swing back and forth.
            const glm::vec3 back = -direction;
            glm::vec3 axis = glm::cross(back, RandomUnit(random));
            // The cross product vanishes when the random vector is parallel to back, and
            // normalizing it would divide by zero. The y axis is tried next, then x for a back
            // that is itself vertical.
            if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(back, glm::vec3(0.0f, 1.0f, 0.0f));
            if (glm::dot(axis, axis) < 1e-8f) axis = glm::vec3(1.0f, 0.0f, 0.0f);
            const float angle = glm::radians(random.Range(-randomness, randomness));
            direction = glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * back);
        }
        // With 5 segments the inner keys scale by 0.8, 0.6, 0.4 and 0.2.
        const float fade = params.fadeOut ? static_cast<float>(segments - k) / static_cast<float>(segments) : 1.0f;
        offsets.push_back(direction * params.strength * fade);
    }
    offsets.push_back(glm::vec3(0.0f));
}

glm::vec3 ShakeOffsetAt(std::span<const glm::vec3> offsets, float fraction) {
    if (offsets.size() < 2 || fraction <= 0.0f || fraction >= 1.0f) return glm::vec3(0.0f);
    const float x = fraction * static_cast<float>(offsets.size() - 1);
    // The cap keeps i + 1 inside the list if rounding lifts x to the last index. With 6 keys,
    // fraction 0.5 gives x = 2.5, halfway between keys 2 and 3.
    const auto i = std::min(static_cast<std::size_t>(x), offsets.size() - 2);
    return glm::mix(offsets[i], offsets[i + 1], x - static_cast<float>(i));
}

} // namespace wg::tween
