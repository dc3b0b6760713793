#pragma once
#include <cstdint>

#include "time/RandomStream.h"

// The one shared random generator of the game, seedable (--seed) so runs can be replayed. What
// is drawn every frame (a flicker, a camera shake, footsteps) draws here.
class Random {
public:
    // A uniform integer in [a, b); a when b <= a.
    static int range(int a, int b) { return stream().range(a, b); }
    // A uniform float in [a, b], both bounds included.
    static float range(float a, float b) { return stream().range(a, b); }
    // [0, 1]
    static float value() { return range(0.0f, 1.0f); }
    // 64 uniform bits, to seed a stream of its own with.
    static uint64_t bits() { return stream().bits(); }
    static void seed(uint64_t s) { stream().seed(s); }

private:
    static RandomStream& stream();
};
