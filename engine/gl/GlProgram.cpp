/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting GL program. Build
 * goes through Compile for each stage and stores the handle only after a successful link, so a
 * nonzero _program means a usable program. Building, releasing and uniform lookup need a current
 * GL context, and so does destroying an object that still holds a program.
 */
#include "engine/gl/GlProgram.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace wg::gl {

namespace {

// GL counts the terminating null in the length, so the buffer has room for it and the loop strips
// it together with trailing newlines. No log gives an empty string.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns a shader the caller must delete, or 0 with `error` set.
GLuint Compile(std::string_view name, GLenum stage, std::string_view source, std::string& error) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    GLuint shader = glCreateShader(stage);
    if (shader == 0) {
        error = TextFormat::Concat("shader '", name, "': cannot create the ", stageName, " shader (no GL context?)");
        return 0;
    }
    const char* text = source.data();
    // The length is passed explicitly because a string_view need not end in a null.
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the shader object, so it is read before the delete below.
        Log::Error(TextFormat::Concat("shader '", name, "' ", stageName, " log:\n", ShaderLog(shader)));
        error = TextFormat::Concat("shader '", name, "': the ", stageName, " shader does not compile (log above)");
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() { Release(); }

// The source is left with 0, so its destructor deletes nothing.
GlProgram::GlProgram(GlProgram&& other) noexcept : _program(std::exchange(other._program, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this check, self-assignment would delete the program it is meant to keep.
    if (this != &other) {
        Release();
        _program = std::exchange(other._program, 0);
    }
    return *this;
}

void GlProgram::Release() {
    if (_program != 0) glDeleteProgram(_program);
    // Zeroing the handle makes a second Release do nothing.
    _program = 0;
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error) {
    // Because the old program goes first, a failed Build leaves the object invalid rather than
    // holding the previous program.
    Release();
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) return false;
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        // The vertex shader already compiled and has no other owner yet.
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The program keeps what it linked; the shader objects are no longer needed.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error(TextFormat::Concat("shader '", name, "' link log:\n", ProgramLog(program)));
        error = TextFormat::Concat("shader '", name, "': the program does not link (log above)");
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    return true;
}

// Asks GL by name on each call; nothing is cached here.
GLint GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

} // namespace wg::gl
