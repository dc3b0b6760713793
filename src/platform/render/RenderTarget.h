#pragma once

// An off-screen framebuffer of renderbuffers: RGBA8 colour and, when asked, 24-bit depth, with
// `samples` samples a pixel (0: single-sampled). Made and deleted under the current GL context.
class RenderTarget {
public:
    RenderTarget(int width, int height, int samples, bool withDepth);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    unsigned fbo() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};
