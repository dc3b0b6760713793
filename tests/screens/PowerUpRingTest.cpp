// The power-up rings on the HUD: each carries its power-up's picture while it runs, and the whole
// ring blinks in the last two seconds, the flight's draining ring as the others.
#include <gtest/gtest.h>

#include <string>

#include "ScreensFixture.h"
#include "core/RunState.h"
#include "screens/PowerUpRing.h"
#include "ui/Image.h"

namespace {

using C = ControllerState;

class PowerUpRingTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        loadHudOnly();
        frames(1);
    }
    std::string ring(const char* name, const char* part) { return std::string("HUD/PowerUps/") + name + "/" + part; }
};

TEST_F(PowerUpRingTest, TheIconShowsWithItsRingAndTheRingBlinksInTheLastTwoSeconds) {
    C::MagnetTime = C::jPuckTime = 10.0f;
    struct Case {
        const char* name;
        float left;    // seconds the power-up has left
        bool dimmed;
    };
    // Thirds of a second from the end: bright in [0, 1/3), dimmed in [1/3, 2/3), ...; the last
    // bright third before 2 s is [4/3, 5/3), and [5/3, 2) is dimmed.
    const Case cases[] = {
        {"plenty left", 6.0f, false}, {"just over two seconds", 2.1f, false}, {"under two seconds", 1.9f, true},
        {"a blink later", 1.5f, false}, {"dimmed again", 1.2f, true}, {"the last moment", 0.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C::magnetOn = C::jPuck = true;
        C::timer7 = C::MagnetTime - c.left;
        image(ring("Carpet", "Fill")).fillAmount = c.left / C::jPuckTime;
        engine().setFixedFrameTime(1e-4f);  // the flight's ring drains by a frame's share
        frames(1);
        for (const char* name : {"Magnet", "Carpet"}) {
            SCOPED_TRACE(name);
            const Image& fill = image(ring(name, "Fill"));
            ASSERT_TRUE(fill.enabled());
            EXPECT_TRUE(image(ring(name, "Icon")).enabled());
            const float dim = c.dimmed ? PowerUpRing::kDimmedAlpha : 1.0f;
            EXPECT_FLOAT_EQ(fill.color.w, dim);
            EXPECT_FLOAT_EQ(image(ring(name, "Icon")).color.w, dim);
            EXPECT_NEAR(image(ring(name, "BG")).color.w, 0.95f * dim, 1e-5);
        }
    }
    // Ended: the ring, its background and its picture are gone, and the next run of it starts
    // bright.
    C::magnetOn = C::jPuck = false;
    frames(1);
    for (const char* name : {"Magnet", "Carpet", "Boots", "X2"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(image(ring(name, "Fill")).enabled());
        EXPECT_FALSE(image(ring(name, "Icon")).enabled());
        EXPECT_FLOAT_EQ(image(ring(name, "Fill")).color.w, 1.0f);
    }
}

}  // namespace
