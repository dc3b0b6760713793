// Quick swipes on the shipped run scene: a finger whose down, move and lift fall in fewer
// frames than three (a phone's fast flick, a fast mouse) changes lane exactly as a slow one,
// at 20, 60 and 240 frames a second.
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/RunState.h"
#include "input/InputInjector.h"
#include "runner/Controller.h"

namespace {

class QuickSwipeTest : public GameFixture {};

TEST_F(QuickSwipeTest, EverySplitOfDownMoveAndUpChangesLaneOnce) {
    using I = InputInjector;
    // A swipe to the right of 80 pixels and a swipe up (a jump) of 80 pixels.
    struct Gesture {
        const char* name;
        Vec2 to;
    };
    const Gesture gestures[] = {{"right", {380, 500}}, {"up", {300, 580}}};
    // How many of the three events (down, move, up) each frame takes.
    const std::vector<std::vector<int>> splits = {{1, 1, 1}, {2, 1}, {1, 2}, {3}};
    // Every case: a frame time, a gesture and a split.
    struct Case {
        float dt;
        const Gesture* g;
        const std::vector<int>* split;
    };
    std::vector<Case> cases;
    for (const float dt : {1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 240.0f})
        for (const Gesture& g : gestures)
            for (const auto& split : splits) cases.push_back({dt, &g, &split});
    for (const Case& c : cases) {
        const Gesture& g = *c.g;
        const std::vector<int>& split = *c.split;
        SCOPED_TRACE(std::string(g.name) + " " + std::to_string(split.size()) + " frames, first " +
                     std::to_string(split[0]) + ", frame time " + std::to_string(c.dt));
        restart(3);
        engine().setFixedFrameTime(c.dt);
        loadScene("game");
        engine().runFrames(static_cast<int>(0.5f / c.dt));
        auto* hero = engine().findWithTag("Player")->getComponent<Controller>();
        ASSERT_NE(hero, nullptr);
        ASSERT_EQ(hero->sw, 0.0f);
        ASSERT_FALSE(Controller::swiped2);
        const Vec2 from{300, 500};
        const std::vector<std::function<void()>> events = {
            [&] { I::touchDown(0, from); },
            [&] { I::touchMove(0, g.to); },
            [&] { I::touchUp(0, g.to); },
        };
        size_t next = 0;
        for (int n : split) {
            for (int k = 0; k < n; ++k) events[next++]();
            engine().runFrames(1);
        }
        engine().runFrames(3);
        if (std::string(g.name) == "right") {
            EXPECT_EQ(hero->sw, hero->DistSwipe) << "one lane to the right";
        } else {
            EXPECT_EQ(hero->sw, 0.0f);
            EXPECT_TRUE(Controller::swiped2) << "the jump was asked for";
        }
        EXPECT_FALSE(hero->hasSwiped) << "the touch ended";
    }
}

}  // namespace
