// A player's result does not hang on the screen's refresh rate: on the shipped content, a flight
// pays the same coins, flies as high and stays as quiet at 20, 60 and 240 frames a second, and a
// thin obstacle is met however far the street comes between two frames.
#include <algorithm>
#include <cmath>
#include <string>

#include "GameFixture.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/RunState.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "world/Generation.h"

namespace {

class FrameRateTest : public GameFixture {
protected:
    SceneObject* hero = nullptr;
    Controller* controller = nullptr;

    void start(float dt) {
        restart(3);
        engine().setFixedFrameTime(dt);
        loadScene("game");
        engine().tick();
        hero = engine().findWithTag("Player");
        ASSERT_NE(hero, nullptr);
        controller = hero->getComponent<Controller>();
    }
    int frames(float dt, float seconds) const { return static_cast<int>(std::lround(seconds / dt)); }
};

struct Flight {
    int coins = 0;         // paid while flying
    float peak = 0.0f;     // the hero's highest pivot
    int steps = 0;         // footsteps heard while flying
    float seconds = 0.0f;  // of frames in flight
};

TEST_F(FrameRateTest, AFlightIsTheSameAtEveryFrameRate) {
    std::vector<Flight> flights;
    for (const float dt : {1.0f / 60.0f, 1.0f / 20.0f, 1.0f / 240.0f}) {
        SCOPED_TRACE("frame time " + std::to_string(dt));
        start(dt);
        engine().runFrames(frames(dt, 0.5f));
        carpetAhead();
        AudioSource& steps = *engine().findWithTag("footsteps")->getComponent<AudioSource>();
        Flight f;
        bool flew = false;
        for (int i = 0; i < frames(dt, 12.0f) && !(flew && !Controller::jPuck); ++i) {
            steps.clip.reset();
            const int coins = Controller::coinCount;
            engine().tick();
            if (!Controller::jPuck) continue;
            flew = true;
            f.seconds += dt;
            f.coins += Controller::coinCount - coins;
            f.peak = std::max(f.peak, hero->transform().position().y);
            if (steps.clip && steps.clip->name.rfind("step_", 0) == 0) ++f.steps;
        }
        ASSERT_TRUE(flew);
        ASSERT_FALSE(Controller::jPuck) << "the flight did not end";
        // 60 coins a second, as one a frame paid at 60 frames a second.
        EXPECT_NEAR(f.coins, 60.0f * f.seconds, 1.0f) << "in " << f.seconds << " s of flight";
        EXPECT_EQ(f.steps, 0) << "footsteps in the air";
        if (!flights.empty()) {
            EXPECT_NEAR(f.coins, flights.front().coins, 3) << "against 60 frames a second";
            EXPECT_NEAR(f.peak, flights.front().peak, 0.3f) << "against 60 frames a second";
        }
        flights.push_back(f);
    }
}

// A carpet hung across the hero's lane is 0.1 deep and his obstacle probe reaches 0.5 ahead: at
// the top speed and 15 frames a second the street comes 0.93 between two probes. Whatever its
// place against the frames, it stops him (no lamp: the run is lost).
TEST_F(FrameRateTest, AThinObstacleIsMetAtAnyFrameRate) {
    for (const float dt : {1.0f / 15.0f, 1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 240.0f}) {
        int passed = 0;
        constexpr int kPlaces = 10;
        for (int k = 0; k < kPlaces; ++k) {
            start(dt);
            GenerationState::speed = 14.0f;
            // Only one carpet of the second variant on the second block.
            SceneObject* beam = onlyObstacle(1, "Geo/Variant2", "CarpetA");
            ASSERT_NE(beam, nullptr);
            // Its place against the frames: a share of one frame's travel further on.
            const Vec3 at = beam->transform().localPosition();
            beam->transform().setLocalPosition(at + Vec3(0.0f, 0.0f, 14.0f * dt * k / kPlaces));
            const float x = beam->transform().position().x;
            controller->sw = x;
            hero->transform().setPosition(Vec3(x, 0.1f, 0.0f));
            for (int i = 0; i < frames(dt, 6.0f) && !Controller::die && beam->transform().position().z > -3.0f; ++i)
                engine().tick();
            passed += !Controller::die;
        }
        EXPECT_EQ(passed, 0) << "times of " << kPlaces << " the carpet let him through at frame time " << dt;
    }
}

}  // namespace
