/*
 * Turns particle ages into camera-facing quads without storing any state per particle.
 * AppendParticles derives a seed from the system's object reference and the particle's emission
 * number, draws each random trait from a numbered channel of that seed, and computes place, size
 * and colour directly from the age. No step depends on the previous frame, so uneven frame times
 * cause no drift. AppendQuad packs each result at the end of the caller's vector.
 */
#include "engine/gl/ParticleLook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace wg::gl {

namespace {

// A well-mixed 32-bit hash (lowbias32); particles draw their randomness from it.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Gives a value in [0, 1): the top 24 bits of the hash divided by 2^24, which a float holds
// exactly, so it never rounds up to 1. A given seed and channel always give the same value, so
// each new trait needs a channel of its own.
float Unit(uint32_t seed, uint32_t channel) {
    return static_cast<float>(Hash(seed * 0x9e3779b9u + channel) >> 8) / 16777216.0f;
}

constexpr glm::vec4 kConfetti[] = {
    {0.98f, 0.36f, 0.40f, 1.0f}, {1.0f, 0.84f, 0.30f, 1.0f}, {0.42f, 0.86f, 0.45f, 1.0f},
    {0.35f, 0.66f, 1.0f, 1.0f},  {0.72f, 0.48f, 0.96f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
};

} // namespace

void AppendQuad(std::vector<float>& out, glm::vec3 centre, QuadShape shape, glm::vec4 color, glm::vec3 axisX,
                glm::vec3 axisY) {
    const float values[kQuadFloats] = {centre.x, centre.y, centre.z, static_cast<float>(shape),
                                       color.x,  color.y,  color.z,  color.w,
                                       axisX.x,  axisX.y,  axisX.z,  axisY.x, axisY.y, axisY.z};
    out.insert(out.end(), values, values + kQuadFloats);
}

void AppendParticles(const ParticleSystem& system, const ParticleSystemRenderer* renderer, glm::vec3 cameraRight,
                     glm::vec3 cameraUp, std::vector<float>& out) {
    const std::vector<float>& ages = system.ParticleAges();
    if (ages.empty()) return;
    const Transform& t = system.transform();
    const glm::vec3 origin = t.Position();
    const glm::vec3 back = -t.Up();
    const bool trail = system.loop && system.rateOverTime > 0.0f;
    const bool tinted = renderer && renderer->sharedMaterial;
    const glm::vec4 tint = tinted ? renderer->sharedMaterial->Color() : glm::vec4(1.0f);
    const float baseSize = renderer ? renderer->particleSize : (trail ? 0.22f : 0.26f);
    // Kept above zero because the age is divided by it below.
    const float lifetime = std::max(system.startLifetime, 1e-3f);
    const ObjectRef ref = system.gameObject().Ref();
    const uint32_t systemSeed = Hash(ref.slot * 7919u + ref.generation);
    // Oldest first and all of one lifetime, so the oldest die first: numbering from the count
    // emitted gives each particle the same number for its whole life.
    const int64_t first = system.EmittedCount() - static_cast<int64_t>(ages.size());
    for (size_t i = 0; i < ages.size(); ++i) {
        const float age = ages[i];
        const float life = std::clamp(age / lifetime, 0.0f, 1.0f);
        // With 10 emitted and 4 alive, first is 6 and the particles are numbers 6 to 9. When the
        // oldest dies, first becomes 7 and the particle that moves down to index 0 is still number
        // 7.
        const uint32_t seed = systemSeed ^ Hash(static_cast<uint32_t>(first + static_cast<int64_t>(i)));
        const float a = Unit(seed, 1) * glm::two_pi<float>();
        if (trail) {
            const glm::vec3 jitter(std::cos(a), Unit(seed, 2) - 0.5f, std::sin(a));
            const glm::vec3 centre = origin + back * (age * 1.4f) + jitter * (0.35f * age);
            // A puff grows from 0.6 to 2.2 times the base size over its life, and each varies by
            // 20 percent either way. From a base of 0.22 a new puff is about 0.11 to 0.16 wide.
            const float size = baseSize * (0.6f + 1.6f * life) * (0.8f + 0.4f * Unit(seed, 3));
            glm::vec4 color = tinted ? tint : glm::mix(glm::vec4(1.0f, 0.86f, 0.55f, 1.0f), glm::vec4(1.0f), std::min(life * 2.5f, 1.0f));
            color.w *= 0.75f * (1.0f - life);
            AppendQuad(out, centre, QuadShape::SoftDisc, color, cameraRight * size, cameraUp * size);
        } else {
            // Longer-lived bursts are celebrations and fly wider than a short pop.
            const float speed = (4.0f + 8.0f * Unit(seed, 2)) * (0.5f + std::min(lifetime, 2.0f));
            // The horizontal part has length 1 and the vertical part is 0.3 to 1.2, so each piece
            // starts upwards. The vector is deliberately not of unit length: steeper pieces are
            // also faster.
            const glm::vec3 direction(std::cos(a), 0.3f + 0.9f * Unit(seed, 3), std::sin(a));
            // Air drag slows the flight; gravity takes over at the end.
            const float drag = 2.5f;
            // The integral of a speed that decays as exp(-2.5 * age). It approaches 1 / 2.5 = 0.4,
            // so a piece with speed 10 gets at most 4 times its direction away, before the fall is
            // added.
            const float travelled = (1.0f - std::exp(-drag * age)) / drag;
            const glm::vec3 centre = origin + direction * (speed * travelled) + glm::vec3(0.0f, -2.5f * age * age, 0.0f);
            glm::vec4 color = tinted ? tint * (0.85f + 0.3f * Unit(seed, 4))
                                     : kConfetti[Hash(seed + 5u) % (sizeof kConfetti / sizeof kConfetti[0])];
            // The brightness factor above also scaled the tint's alpha, so alpha is set anew here:
            // full until 65 percent of the life, then smoothly down to 0.
            color.w = (tinted ? tint.w : 1.0f) * (1.0f - glm::smoothstep(0.65f, 1.0f, life));
            // Confetti tumbles: its square turns and flips as it flies.
            const float spin = (Unit(seed, 6) - 0.5f) * 14.0f * age + a;
            // Stays between 0.35 and 1, so a tumbling piece narrows but never vanishes edge-on.
            const float flip = 0.35f + 0.65f * std::abs(std::cos((Unit(seed, 7) * 6.0f + 3.0f) * age));
            const glm::vec3 x = (cameraRight * std::cos(spin) + cameraUp * std::sin(spin)) * baseSize;
            const glm::vec3 y = (-cameraRight * std::sin(spin) + cameraUp * std::cos(spin)) * (baseSize * flip * 0.7f);
            AppendQuad(out, centre, QuadShape::RoundedSquare, color, x, y);
        }
    }
}

} // namespace wg::gl
