#pragma once
// A linked GLSL `#version 300 es` program. Compile and link failures give false and one line
// naming the stage; the driver's full log goes to the engine log.
//
// Start and Finish split the build around other work: asking whether a program linked waits for
// the driver (a browser's GPU process), so a caller that starts every program first and asks
// afterwards has the compiles run while it does the rest of its start-up.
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
    // Build in two halves: Start never waits for the driver; Finish gives what Build would.
    void Start(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    bool Finish(std::string& error);
    void Release();

    GLuint Id() const { return _program; }
    bool IsValid() const { return _program != 0; }
    // -1 when the program has no such active uniform (the compiler may drop unused ones).
    GLint Uniform(const char* name) const;

private:
    // Between Start and Finish.
    struct Pending {
        std::string name;
        GLuint vertex = 0;
        GLuint fragment = 0;
        GLuint program = 0;
    };
    static void Discard(Pending& pending);

    GLuint _program = 0;
    Pending _pending;
};

} // namespace wg::gl
