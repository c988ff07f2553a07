/*
 * Builds GLSL programs for the current context and sets their uniforms. Compile puts the version
 * preamble before each body, compiles both stages, links them and takes over the new program only
 * if all of that worked. The Set functions find locations through a cache that belongs to the
 * present program, but write to whichever program is in use, so Use has to come first.
 */
#include "engine/render/shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <utility>

namespace engine {

namespace {
// On failure the shader object is already deleted and *out is untouched, so the caller frees only
// the stages that succeeded before.
bool CompileStage(GLenum stage, const std::string& source, GLuint* out, std::string* error) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error)
            *error =
                std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return false;
    }
    *out = s;
    return true;
}
}  // namespace

// An empty or moved-from Shader holds 0 and makes no GL call here.
Shader::~Shader() {
    if (program_)
        glDeleteProgram(program_);
}

// The source is left with program 0, so the program has one owner and is deleted once.
Shader::Shader(Shader&& other) noexcept
    : program_(std::exchange(other.program_, 0)), locations_(std::move(other.locations_)) {}

Shader& Shader::operator=(Shader&& other) noexcept {
    // Without this check, self-assignment would delete the very program it is meant to keep.
    if (this != &other) {
        if (program_)
            glDeleteProgram(program_);
        program_ = std::exchange(other.program_, 0);
        locations_ = std::move(other.locations_);
    }
    return *this;
}

// GLSL wants the version line ahead of all other code, so the bodies must not carry one. ES has no
// default float precision in fragment shaders, hence the extra lines.
std::string Shader::Preamble(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                : "#version 330 core\n";
}

bool Shader::Compile(const char* vertexBody, const char* fragmentBody, std::string* error) {
    const std::string head = Preamble(!epoxy_is_desktop_gl());
    GLuint vs = 0, fs = 0;
    if (!CompileStage(GL_VERTEX_SHADER, head + vertexBody, &vs, error))
        return false;
    if (!CompileStage(GL_FRAGMENT_SHADER, head + fragmentBody, &fs, error)) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The linked program no longer needs the stages. While attached they are only marked, and go
    // when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error)
            *error = std::string("link: ") + log;
        glDeleteProgram(p);
        return false;
    }
    // The old program is given up only now, so a failed Compile leaves the previous one usable.
    if (program_)
        glDeleteProgram(program_);
    program_ = p;
    // Locations may differ in the new program. Any that a caller has kept, as Renderer does in
    // mesh_, must be fetched again too.
    locations_.clear();
    return true;
}

void Shader::ReleaseCompiler() {
    // Core in OpenGL ES and OpenGL 4.1; OpenGL 3.3 has it with ES2 compatibility.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 ||
        epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
}

void Shader::Use() const { glUseProgram(program_); }

int Shader::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end())
        return it->second;
    int loc = glGetUniformLocation(program_, name);
    // A -1 is cached as well, so a missing uniform is looked up once; GL ignores writes to
    // location -1.
    locations_.emplace(name, loc);
    return loc;
}

void Shader::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void Shader::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void Shader::Set(const char* name, const glm::vec3& v) {
    glUniform3fv(Location(name), 1, glm::value_ptr(v));
}
void Shader::Set(const char* name, const glm::vec4& v) {
    glUniform4fv(Location(name), 1, glm::value_ptr(v));
}
void Shader::Set(const char* name, const glm::mat3& m) {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::Set(const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::SetArray(const char* name, const glm::vec4* values, int count) {
    glUniform4fv(Location(name), count, glm::value_ptr(values[0]));
}

}  // namespace engine
