/*
 * Checks the two generated curves, waypoint paths and shakes, first as plain functions and then as
 * running tweens. SampleCatmullRom fills a list of points with their running lengths, and
 * PointAtLengthFraction uses both to move at constant speed. MakeShakeOffsets turns shake
 * parameters and a random stream into a list of offset keys. The tween tests bind a local position
 * through a getter and a setter, step the rig past the end and check both the way there and the
 * exact final value.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/tween/TweenCurves.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace wg::tween {
namespace {

using test::TweenTest;

// Each segment contributes kPathPointsPerSegment samples plus one shared start point, so waypoint
// i lies at index (i + 1) * kPathPointsPerSegment. The comparison is exact, so waypoints must not
// pick up rounding from the spline formula.
TEST(PathCurve, PassesExactlyThroughEveryControlPoint) {
    const glm::vec3 first(0.0f);
    const std::vector<glm::vec3> rest{{1, 0, 0}, {1, 2, 0}, {-3, 2, 5}};
    std::vector<glm::vec3> points;
    std::vector<float> lengths;
    SampleCatmullRom(first, rest, points, lengths);
    ASSERT_EQ(points.size(), rest.size() * kPathPointsPerSegment + 1);
    EXPECT_EQ(points.front(), first);
    for (std::size_t i = 0; i < rest.size(); ++i) EXPECT_EQ(points[(i + 1) * kPathPointsPerSegment], rest[i]);
    // Running lengths may repeat but must not drop, or a length could no longer be matched to one
    // place on the curve.
    for (std::size_t i = 1; i < lengths.size(); ++i) EXPECT_GE(lengths[i], lengths[i - 1]);
}

TEST(PathCurve, MovesAtConstantSpeedAlongUnevenlySpacedPoints) {
    // Segments of length 1 and 8: per-segment parameters would crawl through the first and rush
    // through the second; equal fractions of length must give equal steps instead.
    std::vector<glm::vec3> points;
    std::vector<float> lengths;
    const std::vector<glm::vec3> rest{{1, 0, 0}, {1, 8, 0}};
    SampleCatmullRom(glm::vec3(0.0f), rest, points, lengths);
    constexpr int kSteps = 50;
    // The arc length that 1/50 of the path should cover. A straight chord cannot be longer than
    // its arc, so the upper bound below needs only a small allowance for rounding.
    const float step = lengths.back() / kSteps;
    glm::vec3 previous = PointAtLengthFraction(points, lengths, 0.0f);
    for (int i = 1; i <= kSteps; ++i) {
        const glm::vec3 p = PointAtLengthFraction(points, lengths, static_cast<float>(i) / kSteps);
        const float chord = glm::length(p - previous);
        EXPECT_LE(chord, step * 1.001f) << "step " << i;
        EXPECT_GE(chord, step * 0.7f) << "step " << i; // chords cut the corner a little
        previous = p;
    }
    EXPECT_EQ(PointAtLengthFraction(points, lengths, 1.0f), rest.back());
    EXPECT_EQ(PointAtLengthFraction(points, lengths, 0.0f), glm::vec3(0.0f));
}

TEST_F(TweenTest, PathTweenStartsAtTheCurrentPositionAndEndsOnTheLastWaypoint) {
    glm::vec3 position(2.0f, 0.0f, 0.0f);
    const std::vector<glm::vec3> waypoints{{2, 0, 0}, {2, 2, 0}, {4, 2, 1}};
    std::vector<glm::vec3> visited;
    auto path = rig.engine.Path(
        ObjectRef{}, [&position] { return position; }, [&position](glm::vec3 p) { position = p; }, waypoints, 1.0f);
    // Records the position after each update, so the first entry shows where the path really
    // began.
    path.OnUpdate([&] { visited.push_back(position); });
    // The position at creation equals the first waypoint. If the start were read at creation, the
    // first visited point would be (2, 0, 0) instead of the origin.
    position = {0.0f, 0.0f, 0.0f}; // the path starts where the target is when the tween starts
    // 21 steps: the first plays elapsed 0 and the other 20 add 20 * 0.05 = 1 s, the whole
    // duration.
    for (int i = 0; i <= 20; ++i) rig.Step(0.05f);
    ASSERT_FALSE(visited.empty());
    EXPECT_EQ(visited.front(), glm::vec3(0.0f));
    EXPECT_EQ(position, waypoints.back());
    EXPECT_FALSE(path.IsActive());
    // Equal time steps cover nearly equal distances (chords fall a little short of arcs at bends).
    float shortest = 1e9f;
    float longest = 0.0f;
    for (std::size_t i = 1; i < visited.size(); ++i) {
        const float d = glm::length(visited[i] - visited[i - 1]);
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    EXPECT_GT(shortest, longest * 0.8f);
}

// The strength bounds each axis separately, so an axis with strength 0 must stay at exactly 0.
// Here 12 vibrations in 1 s give 13 keys, with both end keys at zero so that the shake leaves and
// rejoins its start without a jump.
TEST(ShakeCurve, OffsetsAreBoundedStartAndEndAtZeroAndFadeOut) {
    RandomStream random(7);
    ShakeParams params;
    params.duration = 1.0f;
    params.strength = glm::vec3(0.5f, 2.0f, 0.0f);
    params.vibrato = 12;
    std::vector<glm::vec3> offsets;
    MakeShakeOffsets(params, random, offsets);
    ASSERT_EQ(offsets.size(), 13u);
    EXPECT_EQ(offsets.front(), glm::vec3(0.0f));
    EXPECT_EQ(offsets.back(), glm::vec3(0.0f));
    for (const glm::vec3& o : offsets) {
        EXPECT_LE(std::abs(o.x), 0.5f + 1e-6f);
        EXPECT_LE(std::abs(o.y), 2.0f + 1e-6f);
        EXPECT_EQ(o.z, 0.0f);
    }

    params.strength = glm::vec3(1.0f);
    // Reuses the vector, so the function has to replace the old keys; leftovers would put zero
    // keys in the middle and break the comparison below.
    MakeShakeOffsets(params, random, offsets);
    // Starts at 2 because key 0 is zero and key 1 is the first real swing, and stops before the
    // final zero key.
    for (std::size_t k = 2; k + 1 < offsets.size(); ++k) {
        EXPECT_LT(glm::length(offsets[k]), glm::length(offsets[k - 1])) << "key " << k;
    }
    params.fadeOut = false;
    MakeShakeOffsets(params, random, offsets);
    // Without the fade, each inner key has the full length 1, although the strength is 1 on all
    // three axes: the direction has unit length before it is scaled.
    for (std::size_t k = 1; k + 1 < offsets.size(); ++k) EXPECT_NEAR(glm::length(offsets[k]), 1.0f, 1e-5f);
}

TEST(ShakeCurve, NoRandomnessSwingsStraightBack) {
    RandomStream random(3);
    ShakeParams params;
    params.duration = 1.0f;
    params.vibrato = 6;
    params.randomness = 0.0f;
    params.fadeOut = false;
    std::vector<glm::vec3> offsets;
    MakeShakeOffsets(params, random, offsets);
    // With no randomness each swing points opposite to the one before, so the dot product of the
    // directions is -1. The zero keys at both ends stay out of the range because they cannot be
    // normalized.
    for (std::size_t k = 2; k + 1 < offsets.size(); ++k) {
        EXPECT_NEAR(glm::dot(glm::normalize(offsets[k]), glm::normalize(offsets[k - 1])), -1.0f, 1e-4f);
    }
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndReturnsToItsStart) {
    glm::vec3 position(1.0f, 2.0f, 3.0f);
    const glm::vec3 start = position;
    ShakeParams params;
    params.duration = 0.5f;
    params.strength = glm::vec3(0.3f);
    params.vibrato = 20;
    // The count is compared before any step, so the shake must draw its random numbers from the
    // cosmetic stream while it is being created.
    const uint64_t drawsBefore = Random::Cosmetic().DrawCount();
    auto shake = rig.engine.Shake(
        ObjectRef{}, [&position] { return position; }, [&position](const glm::vec3& p) { position = p; }, params);
    EXPECT_GT(Random::Cosmetic().DrawCount(), drawsBefore);
    bool moved = false;
    // 0.5 s at 60 steps per second takes about 31 steps, including the one at elapsed 0. The limit
    // of 40 leaves some room and still ends the loop if the shake never finishes.
    for (int i = 0; i < 40 && shake.IsActive(); ++i) {
        rig.Step(1.0f / 60.0f);
        const glm::vec3 offset = position - start;
        // Without this, a shake that never moved the target would pass the bounds checks.
        moved = moved || glm::length(offset) > 0.01f;
        EXPECT_LE(std::abs(offset.x), 0.3f + 1e-5f);
        EXPECT_LE(std::abs(offset.y), 0.3f + 1e-5f);
        EXPECT_LE(std::abs(offset.z), 0.3f + 1e-5f);
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(position, start);
}

} // namespace
} // namespace wg::tween
