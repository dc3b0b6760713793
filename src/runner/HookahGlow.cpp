#include "runner/HookahGlow.h"

#include <algorithm>

float HookahGlow::toneMap(float drawn) {
    return std::clamp(drawn, 0.0f, kHighestDraw) * (kBrightest / kHighestDraw);
}

float HookahGlow::show(float drawn, float dt, float elapsed, float length, bool running, bool reduce) {
    if (!running) {
        lit_ = false;
        held_ = 0.0f;
        shown_ = 0.0f;
        return 0.0f;
    }
    held_ += dt;
    // Reduced, a new value is taken only once the last has stayed its time, and none so close
    // to the flicker's end that going dark would follow it sooner.
    const bool take = !lit_ || !reduce || (held_ >= kHold && elapsed + kHold <= length);
    if (take) {
        shown_ = toneMap(drawn);
        held_ = 0.0f;
        lit_ = true;
    }
    return shown_;
}
