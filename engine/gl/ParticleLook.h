#pragma once
// Where and how the live particles of a system are drawn. The particle system holds only ages;
// the look is decided here from each particle's age and a stable number per particle, so the
// same frame always draws the same particles:
//   - a looping system that emits over time is a trail: soft puffs left behind along the
//     emitter's -y (a rocket's tail), growing and fading;
//   - any other system is a burst: confetti flung out around the emitter, slowing, falling and
//     fading at the end of its life.
// A ParticleSystemRenderer on the same object gives the tint and size; without one, a burst uses
// a bright confetti palette and a trail white smoke.
#include <vector>

#include <glm/glm.hpp>

namespace wg {
class ParticleSystem;
class ParticleSystemRenderer;
} // namespace wg

namespace wg::gl {

// Floats per quad: centre xyz, shape; colour rgba; axis x xyz; axis y xyz.
constexpr int kQuadFloats = 14;

enum class QuadShape { SoftDisc = 0, RoundedSquare = 1 };

void AppendQuad(std::vector<float>& out, glm::vec3 centre, QuadShape shape, glm::vec4 color, glm::vec3 axisX,
                glm::vec3 axisY);

// Appends one quad per live particle, facing the camera (whose world right and up are given).
void AppendParticles(const ParticleSystem& system, const ParticleSystemRenderer* renderer, glm::vec3 cameraRight,
                     glm::vec3 cameraUp, std::vector<float>& out);

} // namespace wg::gl
