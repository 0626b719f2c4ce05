#pragma once
// A linked GLSL program with its uniform locations looked up by name. Shaders are written to the
// part of GLSL 3.30 that GLSL ES 3.00 shares, so a phone build only swaps the version line.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine::backend {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the driver's log in `error` when either fails.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);
    GLuint id() const { return id_; }

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine::backend
