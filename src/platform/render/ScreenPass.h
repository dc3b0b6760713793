#pragma once

// The last step of the 3D picture when it was drawn off-screen: a rectangle over the whole
// viewport of the bound framebuffer (the window) samples the target's colour, scaled up with
// linear filtering. With `smooth` it also smooths the picture's edges: where the luma of a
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
    void draw(unsigned texture, int width, int height, int toWidth, int toHeight, bool smooth);
    // Drops the GL objects (call with the context current, before it goes).
    void clear();

private:
    struct Program {
        unsigned id = 0;
        int frame = -1, texel = -1, depth = -1;
        bool failed = false;
    };
    // Plain: the scaled copy. Smooth: the copy with its edges smoothed. Mark: the copy, with the
    // pixels that Smooth would change marked in the depth buffer.
    enum class Kind { Plain, Smooth, Mark };
    Program* program(Kind kind);
    Program plain_, smooth_, mark_;
    unsigned vao_ = 0;
};
