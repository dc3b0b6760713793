/*
 * Keeps one clip's playback clock: `time` leads, `normalizedTime` is derived from it, and a
 * private copy of the last derived value reveals outside writes.
 */
#include "anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "anim/LoopTime.h"

AnimationState::AnimationState(std::shared_ptr<AnimationClip> clip)
    : name(clip->name), length(clip->length), wrapMode(clip->wrapMode), clip_(std::move(clip)) {}

void AnimationState::rewind() {
    time = 0.0f;
    publishTime();
}

void AnimationState::stop() {
    enabled = false;
    ended_ = false;
    weight = 0.0f;
    fadeRate_ = 0.0f;
    fadeTarget_ = 0.0f;
    bound_ = false;  // parts missing now may exist when it plays again
    rewind();
}

void AnimationState::syncWrittenTime() {
    // A difference from the published copy means `normalizedTime` was written, so it wins even
    // when `time` was written too.
    if (normalizedTime != publishedNormalized_) time = normalizedTime * length;
    publishTime();
}

void AnimationState::publishTime() {
    normalizedTime = length > 0 ? time / length : 0.0f;
    publishedNormalized_ = normalizedTime;
}

float AnimationState::clipTime() const {
    switch (wrapMode) {
        case WrapMode::Loop: {
            float t = loopTime(time, length);
            // The remainder keeps the sign of `time`: -0.5 in a length of 2 gives -0.5, moved here
            // to 1.5.
            if (t < 0) t += length;
            return t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever: return std::clamp(time, 0.0f, length);
    }
    return 0.0f;
}
