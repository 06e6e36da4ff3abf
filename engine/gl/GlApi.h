#pragma once
// The one include of the GL API. OpenGL ES 3.0 on desktop (Mesa) and WebGL2 under emscripten
// take the same header; nothing outside engine/gl includes GL.
#include <GLES3/gl3.h>
