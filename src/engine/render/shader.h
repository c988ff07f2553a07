#pragma once
// A linked GLSL program. Sources are written once in the language shared by GLSL 3.30 and
// GLSL ES 3.00; the version line (and ES precision) is put in front for the context at hand,
// so the same shaders run on desktop OpenGL 3.3 and on OpenGL ES 3.0 (phones, the web).
#include <glm/glm.hpp>

#include <string>
#include <unordered_map>

namespace engine {

class Shader {
  public:
    Shader() = default;
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;

    // Compiles for the current context; false with the compiler's log in *error.
    bool Compile(const char* vertexBody, const char* fragmentBody, std::string* error);
    // The first lines every shader gets on this context.
    static std::string Preamble(bool gles);
    // Tells the driver no more shaders are coming for now, so it can free its compiler (a
    // software GL driver holds several MB of built-in functions for it). A later Compile
    // still works: the driver loads the compiler again.
    static void ReleaseCompiler();

    void Use() const;
    unsigned Id() const { return program_; }
    // -1 when the program has no such (active) uniform.
    int Location(const char* name);

    void Set(const char* name, float v);
    void Set(const char* name, int v);
    void Set(const char* name, const glm::vec3& v);
    void Set(const char* name, const glm::vec4& v);
    void Set(const char* name, const glm::mat3& m);
    void Set(const char* name, const glm::mat4& m);
    void SetArray(const char* name, const glm::vec4* values, int count);

  private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
