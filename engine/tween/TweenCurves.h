#pragma once
// Geometry behind path and shake tweens, kept apart from the engine so it can be checked alone.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "engine/tween/TweenTypes.h"

namespace wg::tween {

inline constexpr int kPathPointsPerSegment = 10;

// Samples a Catmull-Rom spline through first, rest[0], rest[1], ... (the end tangents use the
// end points themselves) into a polyline of kPathPointsPerSegment steps per segment, and the
// cumulative length at each sample. Segment ends are the control points exactly.
void SampleCatmullRom(const glm::vec3& first, std::span<const glm::vec3> rest,
                      std::vector<glm::vec3>& points, std::vector<float>& cumulative);

// The point at fraction (0..1) of the polyline's length, so a linear progress moves at constant
// speed along the path. 1 gives the last point exactly.
glm::vec3 PointAtLengthFraction(std::span<const glm::vec3> points, std::span<const float> cumulative,
                                float fraction);

// Offsets of a shake, one per key, evenly spaced in time: the first and the last are 0, each one
// between lies within +-strength on every axis and turns away from the reverse of the previous
// direction by at most `randomness` degrees; with fadeOut their size shrinks linearly to 0.
void MakeShakeOffsets(const ShakeParams& params, RandomStream& random, std::vector<glm::vec3>& offsets);

// Offset at fraction (0..1) of the shake, interpolated between keys.
glm::vec3 ShakeOffsetAt(std::span<const glm::vec3> offsets, float fraction);

} // namespace wg::tween
