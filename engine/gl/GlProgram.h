#pragma once
// A linked GLSL `#version 300 es` program. Compile and link failures give false and one line
// naming the stage; the driver's full log goes to the engine log.
#include <string>
#include <string_view>

#include "engine/gl/GlApi.h"

namespace wg::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    // `name` labels the log lines ("jelly", "sprite"). A program already built is released first.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               std::string& error);
    void Release();

    GLuint Id() const { return _program; }
    bool IsValid() const { return _program != 0; }
    // -1 when the program has no such active uniform (the compiler may drop unused ones).
    GLint Uniform(const char* name) const;

private:
    GLuint _program = 0;
};

} // namespace wg::gl
