/*
 * Works out a swipe's least length from window size and sensitivity.
 */
#include "input/SwipeLength.h"

#include <algorithm>
#include <cmath>

namespace swipe {

float thresholdPixels(Vec2 screen, float sensitivity) {
    const float side = std::min(screen.x, screen.y);
    const float s = std::isfinite(sensitivity) ? std::clamp(sensitivity, 0.0f, 1.0f) : kDefaultSensitivity;
    // 1080 by 1920 at sensitivity 1: 20 * 2 * 0.5 = 20.
    return kMadeForPixels * (side / kMadeForSide) * std::exp2(1.0f - 2.0f * s);
}

}  // namespace swipe
