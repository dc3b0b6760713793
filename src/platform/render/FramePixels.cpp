/*
 * Reads a framebuffer's colours back with a blocking glReadPixels, then flips the rows and forces
 * alpha to 255.
 */
#include "render/FramePixels.h"

#include <algorithm>

std::vector<uint8_t> readFramePixels(GLuint fbo, GLenum buffer, int width, int height) {
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadBuffer(buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // Leaves the read binding on the window's framebuffer, whatever was bound before the call.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run from the bottom; images from the top.
    std::vector<uint8_t> out(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // With height 3, output row 0 takes raw row 2, and row 2 takes raw row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[static_cast<size_t>(height - 1 - y) * row], row, &out[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}
