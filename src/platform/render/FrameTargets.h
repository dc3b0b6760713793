#pragma once
#include <memory>

#include "render/RenderTarget.h"

struct QualityLevel;

// How the levels with antiAliasing smooth the 3D picture's edges: by multisampling, or by one
// edge-smoothing pass over the finished picture (ScreenPass). The pass is the choice on a
// software rasteriser (llvmpipe, softpipe), where every sample is shaded on the CPU and four
// samples cost about four times one; multisampling everywhere else.
enum class EdgeSmoothing { Multisample, Pass };

// The off-screen targets of a frame: the 3D pass's (at the quality level's scale and samples,
// with depth), its resolve when multisampled, the smoothed picture at the window's size (with
// a depth buffer for the smoothing's marks) when it is smoothed by the pass, and the copy of the
// finished frame when frames are kept. The window itself has no depth buffer: a software
// rasteriser copies into it by its fast path only then, and every picture reaches it by a copy.
class FrameTargets {
public:
    // Makes the targets anew when the window's size, the quality level's scale or samples, the
    // smoothing or the keeping of frames changed. True when they were made anew (whatever the
    // kept copy held is gone then).
    bool ensure(int width, int height, const QualityLevel& quality, EdgeSmoothing smoothing, bool keepFrames);
    void dropKept() { kept_.reset(); }
    // Drops the GL objects (call with the context current, before it goes).
    void clear();

    RenderTarget* scene() const { return scene_.get(); }
    RenderTarget* resolve() const { return resolve_.get(); }
    RenderTarget* smoothed() const { return smoothed_.get(); }
    RenderTarget* kept() const { return kept_.get(); }

private:
    std::unique_ptr<RenderTarget> scene_;
    std::unique_ptr<RenderTarget> resolve_;
    std::unique_ptr<RenderTarget> smoothed_;
    std::unique_ptr<RenderTarget> kept_;
    int width_ = 0, height_ = 0;
    float scale_ = 0;
    int samples_ = -1;
    EdgeSmoothing smoothing_ = EdgeSmoothing::Multisample;
};
