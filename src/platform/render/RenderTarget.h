#pragma once

// An off-screen framebuffer: 8-bit RGBA colour and, when asked, 24-bit depth, with `samples`
// samples a pixel (0: single-sampled). A single-sampled target's colour is a texture that a
// later pass samples (linear, clamped to the edge); a multisampled one's is a renderbuffer,
// resolved by a blit. Made and deleted under the current GL context.
//
// A texture holds its bytes in the order a window does (blue, green, red, alpha), which a
// software rasteriser copies into the window by its fast path; the target a multisampled one
// resolves into takes the multisampled one's own format instead (`resolves`), as a resolving
// blit requires.
class RenderTarget {
public:
    RenderTarget(int width, int height, int samples, bool withDepth, bool resolves = false);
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
