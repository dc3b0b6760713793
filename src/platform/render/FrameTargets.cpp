/*
 * Decides which off-screen targets a frame needs and rebuilds them together whenever one of the
 * remembered settings differs from the request. Between changes ensure() only compares, so it can
 * be called every frame.
 */
#include "render/FrameTargets.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "render/QualitySettings.h"

bool FrameTargets::ensure(int width, int height, const QualityLevel& q, EdgeSmoothing smoothing, bool keepFrames) {
    if (width == width_ && height == height_ && q.renderScale == scale_ && q.antiAliasing == samples_ &&
        smoothing == smoothing_ && (kept_ != nullptr) == keepFrames)
        return false;
    width_ = width;
    height_ = height;
    scale_ = q.renderScale;
    // Keeps the requested count, not the one cut to GL_MAX_SAMPLES below; otherwise a driver with
    // a lower limit would fail the comparison and rebuild on each call.
    samples_ = q.antiAliasing;
    smoothing_ = smoothing;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = std::min(q.antiAliasing, static_cast<int>(maxSamples));
    const bool smoothPass = samples > 0 && smoothing == EdgeSmoothing::Pass;
    if (smoothPass) samples = 0;
    kept_.reset();
    if (keepFrames) kept_ = std::make_unique<RenderTarget>(width, height, 0, false);
    // A width of 1280 at scale 0.75 gives 960; the floor of 1 keeps a tiny window from asking for
    // an empty target.
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * q.renderScale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * q.renderScale)));
    scene_.reset();
    resolve_.reset();
    smoothed_.reset();
    scene_ = std::make_unique<RenderTarget>(sw, sh, samples, true);
    // A multisampled target resolves only into a single-sampled one of the same size and format.
    if (samples > 0) resolve_ = std::make_unique<RenderTarget>(sw, sh, 0, false, true);
    if (smoothPass) smoothed_ = std::make_unique<RenderTarget>(width, height, 0, true);
    return true;
}

void FrameTargets::clear() {
    scene_.reset();
    resolve_.reset();
    smoothed_.reset();
    kept_.reset();
}
