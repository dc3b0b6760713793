#pragma once

// The last steps of the 3D picture, drawn off-screen: a rectangle over the whole viewport of
// the bound framebuffer samples the target's colour, scaled with linear filtering (texel for
// pixel when the sizes agree). `smooth` also smooths the picture's edges: where the luma of a
// pixel and its four diagonal neighbours differs enough to be an edge, the pixel is blended
// with samples taken along the edge (the direction across which luma changes least), so a
// stair-stepped edge reads as a slope. Flat areas and the far side of a sharp edge are left
// as they are: a blend that would leave the range of the neighbours' luma is not taken.
class ScreenPass {
public:
    ScreenPass() = default;
    ~ScreenPass();
    ScreenPass(const ScreenPass&) = delete;
    ScreenPass& operator=(const ScreenPass&) = delete;

    // `texture` is `width` x `height` texels; the viewport is set to `toWidth` x `toHeight`.
    void copy(unsigned texture, int width, int height, int toWidth, int toHeight);
    // Into a framebuffer with a depth buffer (it marks the edges there; without one it smooths
    // the same, at more cost).
    void smooth(unsigned texture, int width, int height, int toWidth, int toHeight);
    // Lays a `width` x `height` picture premultiplied by its alpha over the bound framebuffer of
    // the same size, texel for pixel (blended with one, one minus source alpha).
    void layOver(unsigned texture, int width, int height);
    // Drops the GL objects (call with the context current, before it goes).
    void clear();

private:
    struct Program {
        unsigned id = 0;
        int frame = -1, texel = -1;
        bool failed = false;
    };
    // Plain: the copy. Smooth: the copy with its edges smoothed. Mark: the copy, with the pixels
    // that Smooth would change marked in the depth buffer.
    enum class Kind { Plain, Smooth, Mark };
    Program* program(Kind kind);
    void begin(unsigned texture, int toWidth, int toHeight);
    void pass(const Program& p, int width, int height);
    void end();
    unsigned nearestSampler();
    Program plain_, smooth_, mark_;
    unsigned vao_ = 0;
    unsigned nearest_ = 0;  // sampler of the copy texel for pixel
};
