#pragma once
// A flat sprite in the scene, tinted by colour; the sprite is named for the renderer back end.
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace wg {

class SpriteRenderer : public Renderer {
    WG_COMPONENT(SpriteRenderer)
    std::string sprite;
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;
};

} // namespace wg
