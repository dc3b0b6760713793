#pragma once
#include <cstdint>
#include <random>

// A seedable stream of random draws. The game's shared generator (Random) is one; a part of the
// game whose draws must not shift with anyone else's (the street a seed lays) keeps its own.
class RandomStream {
public:
    RandomStream() = default;
    explicit RandomStream(uint64_t s) : engine_(s) {}

    // A uniform integer in [a, b); a when b <= a.
    int range(int a, int b);
    // A uniform float in [a, b], both bounds included.
    float range(float a, float b);
    // [0, 1]
    float value() { return range(0.0f, 1.0f); }
    // 64 uniform bits, to seed another stream with.
    uint64_t bits() { return engine_(); }
    void seed(uint64_t s) { engine_.seed(s); }

private:
    std::mt19937_64 engine_;
};
