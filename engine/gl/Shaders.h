#pragma once
// GLSL `#version 300 es` sources of the scene renderer, the same for OpenGL ES 3.0 and WebGL2.
// Attribute locations are fixed here and shared with the renderer's vertex array set-up.
#include <string>

namespace wg::gl::shaders {

// Materials a frame's jellies may use at once (colours x highlight states, with room to spare).
constexpr int kMaxJellyMaterials = 24;
// vec4s per jelly material in uJellyMaterials.
constexpr int kJellyMaterialVectors = 6;

std::string JellyVertex();
std::string JellyFragment();
std::string LitVertex();
std::string LitFragment();
std::string QuadVertex();
std::string QuadFragment();
std::string BackgroundVertex();
std::string BackgroundFragment();

} // namespace wg::gl::shaders
