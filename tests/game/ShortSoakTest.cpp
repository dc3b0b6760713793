// The soak's checks over a few simulated minutes, in every test run.
#include <gtest/gtest.h>

#include "Soak.h"

TEST(ShortSoak, FiveSimulatedMinutes) { EXPECT_TRUE(playSoak(300.0, 3, 300).is_object()); }
