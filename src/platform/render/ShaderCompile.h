#pragma once

#include <string>

#include <epoxy/gl.h>

namespace shaders {
// Compiles one stage of a program. Returns the shader, or 0 with the driver's log in `error`
// (the shader is deleted then), so a broken shader is reported and never linked.
GLuint compileStage(GLenum kind, const std::string& src, std::string& error);
}  // namespace shaders
