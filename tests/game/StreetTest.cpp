// The hero and the street's obstacles on the shipped content: he is never pressed through the
// street, and running off the end of a cart drops him with the short fall.
#include <algorithm>
#include <cstdint>
#include <string>

#include "GameFixture.h"
#include "core/RunState.h"
#include "game/Bot.h"
#include "runner/AnimationManager.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "world/Generation.h"

namespace {

constexpr float kCartHalfLength = 4.0f;  // "CartLong" of the third obstacle variant

class StreetTest : public GameFixture {
protected:
    SceneObject* hero = nullptr;
    Controller* controller = nullptr;
    SceneObject* cart = nullptr;

    // The run scene with only a long cart on the second block, in a lane of its own.
    void loadWithOneCart() {
        loadScene("game");
        engine().tick();  // start: the blocks switch on their variants
        hero = engine().findWithTag("Player");
        ASSERT_NE(hero, nullptr);
        controller = hero->getComponent<Controller>();
        const auto& queue = engine().find("Track")->getComponent<Generation>()->queue();
        ASSERT_GE(queue.size(), 2u);
        SceneObject* block = std::next(queue.begin())->get();
        for (const char* v : {"Geo/Variant1", "Geo/Variant2"}) block->transform().find(v)->setActive(false);
        SceneObject* variant = block->transform().find("Geo/Variant3");
        variant->setActive(true);
        for (SceneObject* o : variant->transform().children()) o->setActive(o->name() == "CartLong");
        cart = variant->transform().find("CartLong");
        ASSERT_NE(cart, nullptr);
    }
    // Runs frames until the cart's near end has passed the hero by `past` units.
    void runUntilAlongside(float past) {
        for (int i = 0; i < 600 && cart->transform().position().z - kCartHalfLength > -past; ++i) engine().tick();
    }
    float laneOfCart() const { return cart->transform().position().x; }
};

TEST_F(StreetTest, RunningOffTheEndOfACartStartsTheShortFall) {
    loadWithOneCart();
    runUntilAlongside(1.0f);
    const float lane = laneOfCart();
    controller->sw = lane;
    hero->transform().setPosition(Vec3(lane, 1.45f, 0.0f));  // standing on the top
    AnimationManager& m = *hero->getComponent<AnimationManager>();
    bool fell = false;
    float highest = 0.0f;
    for (int i = 0; i < 120 && !fell; ++i) {
        engine().tick();
        highest = std::max(highest, hero->transform().position().y);
        fell = m.animationState == &AnimationManager::JumpBetman;
    }
    EXPECT_TRUE(fell) << "no fall off the end of the cart";
    EXPECT_GT(highest, 1.2f) << "he never stood on the top";
}

// Sacks in the hero's lane trip him, wherever in the lane he runs and at any frame rate: the
// stumble brings the guard close.
TEST_F(StreetTest, SacksInHisLaneTripTheHero) {
    for (const float dt : {1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 240.0f}) {
        for (const float offset : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f}) {
            SCOPED_TRACE("frame time " + std::to_string(dt) + ", " + std::to_string(offset) + " off the lane's centre");
            restart(3);
            engine().setFixedFrameTime(dt);
            loadScene("game");
            engine().tick();  // start: the blocks switch on their variants
            SceneObject* h = engine().findWithTag("Player");
            ASSERT_NE(h, nullptr);
            Controller& c = *h->getComponent<Controller>();
            // Only the sacks of the second variant on the second block.
            SceneObject* sacks = onlyObstacle(1, "Geo/Variant2", "Sacks");
            ASSERT_NE(sacks, nullptr);
            const float x = sacks->transform().position().x + offset;
            c.sw = x;  // keeps him there
            h->transform().setPosition(Vec3(x, 0.1f, 0.0f));
            // The run's first chase is over, so the stumble is not fatal.
            Controller::guardGo = false;
            c.timer6 = 0.0f;
            c.timerG = false;
            AnimationManager& m = *h->getComponent<AnimationManager>();
            bool stumbled = false;
            for (int i = 0; i < static_cast<int>(6.0f / dt) && sacks->transform().position().z > -2.0f; ++i) {
                engine().tick();
                stumbled = stumbled || m.animationState == &AnimationManager::Needles;
            }
            EXPECT_TRUE(stumbled);
            EXPECT_TRUE(Controller::guardGo) << "the guard did not come";
            EXPECT_FALSE(Controller::die);
        }
    }
}

// Long bot runs: the hero stays on the street for as long as he lives.
TEST_F(StreetTest, LongSeededBotRunsKeepTheHeroOnTheStreet) {
    for (uint64_t seed : {2u, 4u, 5u, 7u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        restart(seed);
        loadScene("game");
        engine().createObject("Bot").addComponent<Bot>();
        SceneObject* h = engine().findWithTag("Player");
        ASSERT_NE(h, nullptr);
        float lowest = 1e9f;
        for (int second = 0; second < 240 && !Controller::die; ++second) {
            for (int f = 0; f < 60; ++f) {
                engine().tick();
                lowest = std::min(lowest, h->transform().position().y);
            }
        }
        EXPECT_GT(lowest, -0.3f) << "the hero sank into the street";
    }
}

}  // namespace
