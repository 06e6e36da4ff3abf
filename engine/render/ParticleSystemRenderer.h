#pragma once
// Draws the particles of the ParticleSystem on the same object, with its material.
#include "engine/render/Renderer.h"

namespace wg {

class ParticleSystemRenderer : public Renderer {
    WG_COMPONENT(ParticleSystemRenderer)
    // Size of one particle quad in world units.
    float particleSize = 0.1f;
};

} // namespace wg
