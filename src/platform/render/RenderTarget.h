#pragma once

// An off-screen framebuffer: RGBA8 colour and, when asked, 24-bit depth, with `samples` samples
// a pixel (0: single-sampled). A single-sampled target's colour is a texture that a later pass
// samples (linear, clamped to the edge); a multisampled one's is a renderbuffer, resolved by a
// blit. Made and deleted under the current GL context.
class RenderTarget {
public:
    RenderTarget(int width, int height, int samples, bool withDepth);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    unsigned fbo() const { return fbo_; }
    // The colour texture; 0 for a multisampled target.
    unsigned colorTexture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned fbo_ = 0, color_ = 0, texture_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};
