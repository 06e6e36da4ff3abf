#pragma once
// A static mesh drawn with one material. The mesh is named, not loaded: the renderer back end
// maps the name to its own geometry ("Cube", "Quad", "Jelly", ...).
#include <string>

#include "engine/render/Renderer.h"

namespace wg {

class MeshRenderer : public Renderer {
    WG_COMPONENT(MeshRenderer)
    std::string mesh;
};

} // namespace wg
