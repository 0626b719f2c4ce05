/*
 * Compiles a vertex and a fragment shader, links them into one GL program and owns that program
 * until destruction. A failure leaves the stage's name and the driver's log in the caller's
 * string. Building, looking up uniforms and destroying all need the GL context to be current.
 */
#include "engine/backend/GlProgram.h"

#include <vector>

namespace engine::backend {
namespace {

// The info log of a shader or a program (the two are read the same way, with their own calls).
template <class GetParameter, class GetLog>
std::string InfoLog(GLuint id, GetParameter getParameter, GetLog getLog) {
    GLint len = 0;
    getParameter(id, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the closing zero, so 0 or 1 means no log; the one zeroed char
    // then reads as an empty string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    getLog(id, len, nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum kind, const char* source, std::string* error) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    *error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
             InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    *error = "link: " + InfoLog(id_, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(id_);
    id_ = 0;
    return false;
}

GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    // An unknown name gives -1, which is cached too, so the driver is asked once per name.
    const GLint loc = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace engine::backend
