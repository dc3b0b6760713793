/*
 * Owns the shared stream, built and seeded from std::random_device at first use.
 */
#include "time/Random.h"

RandomStream& Random::stream() {
    static RandomStream s{std::random_device{}()};
    return s;
}
