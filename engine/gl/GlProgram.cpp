/*
 * Builds a GLSL program in two steps that share one pending record of shader and program ids.
 * Start issues the create, compile, attach and link calls and reads no status; Finish takes the
 * record, asks whether the link worked, and either moves the program id into place or turns the
 * failure into one error line. Either way, what is left in the record is deleted. Deleting needs
 * the GL context current too, so an object holding ids must go before its context does.
 */
#include "engine/gl/GlProgram.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace wg::gl {

namespace {

// The length GL reports counts the terminating zero, so the string is sized for it, and the zero
// and trailing newlines are trimmed afterwards. A reported length of 0 gives an empty string.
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

GLuint StartCompile(GLenum stage, std::string_view source) {
    GLuint shader = glCreateShader(stage);
    if (shader == 0) return 0;
    const char* text = source.data();
    // A string_view need not end in a zero, so GL gets the length explicitly.
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    return shader;
}

} // namespace

GlProgram::~GlProgram() { Release(); }

// The source is left with zero ids, so its destructor deletes nothing that now belongs here.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : _program(std::exchange(other._program, 0)), _pending(std::exchange(other._pending, Pending{})) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        Release();
        _program = std::exchange(other._program, 0);
        _pending = std::exchange(other._pending, Pending{});
    }
    return *this;
}

void GlProgram::Release() {
    Discard(_pending);
    if (_program != 0) glDeleteProgram(_program);
    _program = 0;
}

void GlProgram::Discard(Pending& pending) {
    // The program keeps what it linked; the shader objects are no longer needed.
    if (pending.vertex != 0) glDeleteShader(pending.vertex);
    if (pending.fragment != 0) glDeleteShader(pending.fragment);
    if (pending.program != 0) glDeleteProgram(pending.program);
    pending = {};
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error) {
    Start(name, vertexSource, fragmentSource);
    return Finish(error);
}

void GlProgram::Start(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    Release();
    _pending.name = name;
    _pending.vertex = StartCompile(GL_VERTEX_SHADER, vertexSource);
    _pending.fragment = StartCompile(GL_FRAGMENT_SHADER, fragmentSource);
    // Leaving the program id at 0 is enough: Finish then sees no successful link and names the
    // stage whose shader id is 0.
    if (_pending.vertex == 0 || _pending.fragment == 0) return;
    _pending.program = glCreateProgram();
    glAttachShader(_pending.program, _pending.vertex);
    glAttachShader(_pending.program, _pending.fragment);
    glLinkProgram(_pending.program);
}

bool GlProgram::Finish(std::string& error) {
    if (_program != 0) return true; // finished already
    Pending p = std::exchange(_pending, Pending{});
    // `name` refers into p, which Discard resets, so the messages below are built before Discard
    // runs.
    const std::string& name = p.name;
    GLint ok = GL_FALSE;
    if (p.program != 0) glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        // Taking the id out of p leaves 0 there, so Discard deletes the two shaders but not the
        // linked program.
        _program = std::exchange(p.program, 0);
        Discard(p);
        return true;
    }
    // Only a failure asks the driver about each stage, which waits for it once more.
    const struct {
        const char* stage;
        GLuint shader;
    } stages[] = {{"vertex", p.vertex}, {"fragment", p.fragment}};
    for (const auto& [stage, shader] : stages) {
        if (shader == 0) {
            error = TextFormat::Concat("shader '", name, "': cannot create the ", stage, " shader (no GL context?)");
            Discard(p);
            return false;
        }
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled != GL_TRUE) {
            Log::Error(TextFormat::Concat("shader '", name, "' ", stage, " log:\n", ShaderLog(shader)));
            error = TextFormat::Concat("shader '", name, "': the ", stage, " shader does not compile (log above)");
            Discard(p);
            return false;
        }
    }
    // Both stages compiled, so the failure lies in the link itself, for example in varyings that
    // do not match between them.
    Log::Error(TextFormat::Concat("shader '", name, "' link log:\n", ProgramLog(p.program)));
    error = TextFormat::Concat("shader '", name, "': the program does not link (log above)");
    Discard(p);
    return false;
}

GLint GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

} // namespace wg::gl
