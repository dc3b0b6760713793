/*
 * Keeps the frame clock: beginFrame clamps the raw delta, scales it, feeds the average, then
 * counts the frame and adds its length to the total.
 */
#include "time/Time.h"

#include <algorithm>
#include <chrono>

namespace {
const auto kStart = std::chrono::steady_clock::now();
}

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

void Time::beginFrame(float rawDelta) {
    unscaledDeltaTime_ = std::clamp(rawDelta, 0.0f, kMaxFrameTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    // An exponential average over roughly the last ten frames.
    smoothDeltaTime_ = frameCount_ == 0 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
    // Counted after smoothing, so the first frame after a reset starts the average at its own
    // length instead of climbing from 0.
    ++frameCount_;
    time_ += deltaTime_;
}

void Time::setTimeScale(float scale) { timeScale_ = std::clamp(scale, 0.0f, 1.0f); }

void Time::reset() {
    deltaTime_ = smoothDeltaTime_ = unscaledDeltaTime_ = 0.0f;
    timeScale_ = 1.0f;
    frameCount_ = 0;
    time_ = 0.0;
}

void Time::restore(double time, int64_t frameCount, float smoothDeltaTime) {
    time_ = time;
    frameCount_ = frameCount;
    smoothDeltaTime_ = smoothDeltaTime;
}
