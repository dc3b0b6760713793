#pragma once
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

// The pixels of a framebuffer's colour buffer as an image stores them: rows from the top, RGBA,
// fully opaque (the window shows no transparency). `fbo` 0 with GL_BACK reads the window's
// finished frame before the swap.
std::vector<uint8_t> readFramePixels(GLuint fbo, GLenum buffer, int width, int height);
