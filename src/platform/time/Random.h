#pragma once
#include <cstdint>
#include <random>

// The one random generator of the game, seedable (--seed) so runs can be replayed.
class Random {
public:
    // A uniform integer in [a, b); a when b <= a.
    static int range(int a, int b);
    // A uniform float in [a, b], both bounds included.
    static float range(float a, float b);
    // [0, 1]
    static float value() { return range(0.0f, 1.0f); }
    static void seed(uint64_t s);

private:
    static std::mt19937_64& engine();
};
