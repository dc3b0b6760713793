// A player's result does not hang on the screen's refresh rate: on the shipped content, a seed
// lays the same street, a lane change takes as long and a flight pays the same coins, flies as
// high and stays as quiet at 20, 60 and 240 frames a second, and a thin obstacle is met however
// far the street comes between two frames.
#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/RunState.h"
#include "game/Bot.h"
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
    const std::list<Ref<SceneObject>>& queue() { return engine().find("Track")->getComponent<Generation>()->queue(); }
};

// A block as the street laid it: its template, the obstacle variant and the power-up switched on.
std::string describe(const SceneObject& block) {
    std::string out = block.name() + ":";
    std::vector<const SceneObject*> open{&block};
    while (!open.empty()) {
        const SceneObject* o = open.back();
        open.pop_back();
        for (const SceneObject* c : o->transform().children()) {
            if (!c->activeSelf()) continue;
            if (c->name().rfind("Variant", 0) == 0 || c->name().rfind("PowerUp_", 0) == 0) out += " " + c->name();
            open.push_back(c);
        }
    }
    return out;
}

// The bot plays a minute of the run scene with the hookah's flicker kept going, which draws ten
// numbers of the shared generator every frame (so four times as many at 240 frames a second as
// at 60): the blocks come in the same order with the same things on them at every rate.
TEST_F(FrameRateTest, TheSameSeedLaysTheSameStreetAtEveryFrameRate) {
    for (const uint64_t seed : {1u, 5u}) {
        std::vector<std::string> reference;
        for (const float dt : {1.0f / 60.0f, 1.0f / 20.0f, 1.0f / 240.0f}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", frame time " + std::to_string(dt));
            restart(seed);
            engine().setFixedFrameTime(dt);
            loadScene("game");
            engine().createObject("Bot").addComponent<Bot>();
            engine().tick();
            controller = engine().findWithTag("Player")->getComponent<Controller>();
            std::vector<std::string> street;
            std::vector<SceneObject*> known, fresh;
            for (int i = 0; i < frames(dt, 60.0f); ++i) {
                controller->narik = true;
                controller->lt = 0.0f;
                engine().tick();
                // A block's spawners draw when it starts, the frame after it is laid.
                for (SceneObject* b : fresh) street.push_back(describe(*b));
                fresh.clear();
                std::vector<SceneObject*> now;
                for (const auto& ref : queue()) {
                    now.push_back(ref.get());
                    if (std::find(known.begin(), known.end(), ref.get()) == known.end()) fresh.push_back(ref.get());
                }
                known = now;
            }
            ASSERT_GT(street.size(), 12u) << "too short a street to tell";
            if (reference.empty()) {
                reference = street;
                continue;
            }
            // Each run went as far as its hero ran: the street they share is laid the same.
            const size_t shared = std::min(street.size(), reference.size());
            EXPECT_GE(shared + 1, reference.size()) << "a run ended early";
            for (size_t b = 0; b < shared; ++b) ASSERT_EQ(street[b], reference[b]) << "block " << b;
        }
    }
}

// A lane change eases the same way in the same time at every frame rate (60 frames a second as
// before): where he stands 0.1 s and 0.2 s after a swipe to the right.
TEST_F(FrameRateTest, ALaneChangeTakesTheSameTimeAtEveryFrameRate) {
    std::vector<float> reference;
    for (const float dt : {1.0f / 60.0f, 1.0f / 20.0f, 1.0f / 240.0f}) {
        SCOPED_TRACE("frame time " + std::to_string(dt));
        start(dt);
        GenerationState::speed = 10.0f;
        controller->Right();
        std::vector<float> x;
        for (int tenths = 1; tenths <= 2; ++tenths) {
            engine().runFrames(frames(dt, 0.1f));
            x.push_back(hero->transform().position().x);
        }
        if (reference.empty()) {
            // 1/6 of the way left every 60th of a second: 2.2 x (1 - (5/6)^6) after 0.1 s.
            EXPECT_NEAR(x[0], 2.2f * (1.0f - std::pow(5.0f / 6.0f, 6.0f)), 0.02f);
            reference = x;
            continue;
        }
        for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], reference[i], 0.02f) << "after " << (i + 1) * 0.1 << " s";
    }
}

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
