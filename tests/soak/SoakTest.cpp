// One simulated hour of the whole game with the bot (label "soak", run by scripts/test --soak).
#include <gtest/gtest.h>

#include "Soak.h"

TEST(Soak, OneSimulatedHour) { playSoak(3600.0, 5, 1800); }
