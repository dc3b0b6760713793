/*
 * Keeps one stream, built on first use and reseeded in place.
 */
#include "world/StreetRandom.h"

#include "time/Random.h"

RandomStream& StreetRandom::stream() {
    static RandomStream s;
    return s;
}

void StreetRandom::seedFromShared() { stream().seed(Random::bits()); }
