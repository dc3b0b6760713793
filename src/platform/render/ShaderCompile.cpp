#include "render/ShaderCompile.h"

#ifdef __EMSCRIPTEN__
#include <string_view>
#endif

namespace shaders {
GLuint compileStage(GLenum kind, const std::string& src, std::string& error) {
    const GLuint s = glCreateShader(kind);
#ifdef __EMSCRIPTEN__
    // WebGL 2 takes OpenGL ES 3.0 shaders: the same sources under the ES version line, with the
    // precisions ES asks for.
    constexpr std::string_view desktop = "#version 330 core\n";
    std::string es = src;
    if (es.compare(0, desktop.size(), desktop) == 0)
        es.replace(0, desktop.size(),
                   "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n");
    const char* text = es.c_str();
#else
    const char* text = src.c_str();
#endif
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
