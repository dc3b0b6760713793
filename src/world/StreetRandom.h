#pragma once
#include <cstdint>

#include "time/RandomStream.h"

// The street's own random stream: which block comes next and everything random on it (its
// variant, its power-up, its traps' chances). The track seeds it from the shared generator once,
// as a run begins, and nothing else draws from it, so a seed lays the same street whatever the
// shared generator is asked for in between (the hookah's flicker draws every frame, footsteps
// at every step: more of both at a higher frame rate).
class StreetRandom {
public:
    static RandomStream& stream();
    // Seeds the street from the shared generator (one draw of it).
    static void seedFromShared();
};
