/*
 * Compiles a single GLSL stage and hands the live shader object to the caller, who has to delete
 * it; `error` is written only when compilation fails.
 */
#include "render/ShaderCompile.h"

namespace shaders {
GLuint compileStage(GLenum kind, const std::string& src, std::string& error) {
    const GLuint s = glCreateShader(kind);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace shaders
