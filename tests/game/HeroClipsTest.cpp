// The hero's state machine on the clips the game ships, at the frame rates players have: every
// state that has an exit takes it, however a frame falls on the end of its clip.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "anim/Animation.h"
#include "core/RunState.h"
#include "runner/AnimationManager.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"

namespace {

struct ExitCase {
    const char* state;
    bool swiped2;
    bool isGround;
    const char* next;
};

const ExitCase kExits[] = {
    {"Jump", true, false, "JumpLoop"},   // cut short inside the jump window
    {"Jump", false, false, "JumpLoop"},  // the whole take-off
    {"JumpSecond", false, false, "JumpLoop"},
    {"JumpLoop", false, true, "Run"},
    {"TurnLeft", false, true, "Run"},
    {"TurnRight", false, true, "Run"},
    {"Roll", false, true, "Run"},
    {"Slide", false, true, "Run"},
    {"JumpBetman", false, true, "Run"},
    {"JumpBetman2", false, true, "Run"},
    {"Needles", false, true, "Run"},
    {"FlyUpper", false, false, "Flying"},
    {"fLeft", false, false, "Flying"},
    {"fRight", false, false, "Flying"},
};

class HeroClipsTest : public GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(HeroClipsTest, EveryStateLeavesAtThisFrameRate) {
    const int fps = GetParam();
    loadScene("game");
    SceneObject* hero = engine().findWithTag("Player");
    ASSERT_NE(hero, nullptr);
    engine().setFixedFrameTime(1.0f / static_cast<float>(fps));
    engine().tick();
    // The state machine alone: the hero component would set states of its own.
    hero->getComponent<Controller>()->setEnabled(false);
    AnimationManager& m = *hero->getComponent<AnimationManager>();

    for (const ExitCase& c : kExits) {
        SCOPED_TRACE(std::string(c.state) + (c.swiped2 ? " (jump window open)" : ""));
        // From a plain run, so the state's clip starts from its beginning.
        m.animationState = &AnimationManager::Run;
        engine().runFrames(3);
        Controller::swiped2 = c.swiped2;
        Controller::isGround = c.isGround;
        m.animationState = AnimationManager::stateNamed(c.state);
        ASSERT_NE(m.animationState, nullptr);
        // The longest shipped clip at its slowest lasts under 1.5 s; three seconds is ample.
        int frames = 0;
        while (AnimationManager::nameOf(m.animationState) == c.state && frames < 3 * fps) {
            engine().tick();
            ++frames;
        }
        EXPECT_EQ(std::string(AnimationManager::nameOf(m.animationState)), c.next) << "still there after " << frames << " frames";
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, HeroClipsTest, ::testing::Values(20, 30, 60, 144, 240),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "fps"; });

}  // namespace
