/*
 * Drives the hero's animation states one fixed frame at a time and checks which clip plays, how
 * fast, and when one state gives way to the next. A test loads a one-object scene with loadHero,
 * writes the static Controller flags and GenerationState::speed that the states read, enters a
 * state with setState and ticks the engine. setState changes the state at once, but the state's
 * clip starts in the next tick, so expectations about a newly started clip come after one.
 */
#include <string>
#include <vector>

#include "RunnerFixture.h"
#include "app/Engine.h"
#include "runner/AnimationManager.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"

namespace {

// 1/64 s frames: a one-second clip's normalised time moves by exactly 1/64 per frame at speed 1.
constexpr float kDt = 1.0f / 64.0f;

class AnimationManagerTest : public RunnerFixture {
protected:
    // Both belong to the hero of the scene loaded last. loadHero fetches them again at each call,
    // so nothing taken from them may be kept across a reload.
    AnimationManager* manager = nullptr;
    Animation* player = nullptr;

    void SetUp() override {
        RunnerFixture::SetUp();
        engine().setFixedFrameTime(kDt);
        installAnimation(engine(), AppOptions{});
    }

    // speedAnimation becomes the factor of the hero's clips; without names a clip to leave out, as
    // the missing-clip test does with "dead". The closing tick runs the start, after which the
    // state is Run. A failed ASSERT ends this helper, not the calling test.
    void loadHero(float speedAnimation = 1.0f, std::string_view without = "") {
        loadSceneText(R"({"objects": [{"name": "Hero", "components": [)" +
                      heroAnimationComponents(speedAnimation, without) + "]}]}");
        SceneObject* hero = engine().find("Hero");
        ASSERT_NE(hero, nullptr);
        manager = hero->getComponent<AnimationManager>();
        player = hero->getComponent<Animation>();
        ASSERT_NE(manager, nullptr);
        engine().tick();  // start
    }

    AnimationState& clip(const std::string& name) { return *player->state(name); }
    std::string current() const { return stateName(*manager); }
};

TEST_F(AnimationManagerTest, StartsRunningAndFollowsTheRunSpeed) {
    loadHero(0.1f);
    EXPECT_EQ(current(), "Run");
    EXPECT_TRUE(player->isPlaying("run"));
    EXPECT_FLOAT_EQ(clip("run").speed, 1.0f);  // 10 x 0.1
    GenerationState::speed = 14.0f;
    engine().tick();
    EXPECT_FLOAT_EQ(clip("run").speed, 1.4f);
    EXPECT_FLOAT_EQ(manager->speed_Run, 1.4f);
    EXPECT_EQ(current(), "Run");  // a resting state
}

// One case: a state entered with the given flags, the clip it must play, the normalised time it
// must pass (strictly) before it moves on, and where it goes; no threshold: it never leaves.
struct ExitCase {
    std::string state;
    bool swiped2;
    bool isGround;
    bool jPuck;
    std::string clip;
    float threshold;  // < 0: stays
    std::string next;
};
// Test listings show the case's state rather than its bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.state; }

class StateExits : public AnimationManagerTest, public ::testing::WithParamInterface<ExitCase> {};

// Finds the frame in which the state changes and checks the clip time on both sides of it. For
// TurnLeft at speed 1 the clip gains 1/64 per frame, so 60/64 = 0.9375 must not yet release it and
// 61/64 = 0.953 must. The 300 frames bound the states that stay.
TEST_P(StateExits, LeaveOnceTheirClipHasPlayedFarEnough) {
    const ExitCase& c = GetParam();
    loadHero();
    Controller::swiped2 = c.swiped2;
    Controller::isGround = c.isGround;
    Controller::jPuck = c.jPuck;
    setState(*manager, c.state);

    float before = 0.0f;  // the clip's time the state will read in the coming frame
    float previous = -1.0f;
    for (int frame = 0; frame < 300; ++frame) {
        previous = before;
        // Sampled before the tick, because the state decides on the time the previous frame left
        // behind. In the first frame the clip has not started yet, hence 0.
        before = player->isPlaying(c.clip) ? clip(c.clip).normalizedTime : 0.0f;
        engine().tick();
        // This holds even in the frame that changes the state: the old clip still plays, since the
        // next state starts its own clip one update later.
        ASSERT_TRUE(player->isPlaying(c.clip)) << c.state << " frame " << frame;
        if (current() != c.state) {
            ASSERT_GE(c.threshold, 0.0f) << c.state << " left to " << current() << " at frame " << frame;
            EXPECT_EQ(current(), c.next);
            EXPECT_GT(before, c.threshold) << c.state;
            // Together with the check above this pins the exit to a single frame; after a late
            // exit the previous time would already be past the threshold.
            EXPECT_LE(previous, c.threshold) << c.state << ": did not leave at the first frame past the threshold";
            return;
        }
    }
    EXPECT_LT(c.threshold, 0.0f) << c.state << " never left";
}

INSTANTIATE_TEST_SUITE_P(
    AnimationManager, StateExits,
    ::testing::Values(
        // Take-off: cut at 0.65 inside the jump window, else 0.95.
        ExitCase{"Jump", true, false, false, "jumpUp", 0.65f, "JumpLoop"},
        ExitCase{"Jump", false, false, false, "jumpUp", 0.95f, "JumpLoop"},
        ExitCase{"JumpSecond", false, false, false, "roll", 0.95f, "JumpLoop"},
        // In the air: lands only on the ground.
        ExitCase{"JumpLoop", false, true, false, "jumpLoop", 0.12f, "Run"},
        ExitCase{"JumpLoop", true, false, false, "jumpLoop", -1.0f, ""},
        ExitCase{"TurnLeft", true, true, false, "turnLeft", 0.95f, "Run"},
        ExitCase{"TurnRight", false, true, false, "turnRight", 0.95f, "Run"},
        ExitCase{"Roll", false, true, false, "roll", 0.95f, "Run"},
        ExitCase{"Slide", false, true, false, "slide", 0.95f, "Run"},
        ExitCase{"Needles", false, true, false, "needles", 0.95f, "Run"},
        ExitCase{"JumpBetman", false, false, false, "jumpDown", 0.6f, "Run"},
        ExitCase{"JumpBetman2", false, false, false, "jumpDown", 0.99f, "Run"},
        ExitCase{"Dead", false, true, false, "dead", -1.0f, ""},
        ExitCase{"Run", true, true, false, "run", -1.0f, ""},
        // Flight states run while flying.
        ExitCase{"FlyUpper", false, false, true, "flyUp", 0.95f, "Flying"},
        ExitCase{"fLeft", false, false, true, "flyLeft", 0.95f, "Flying"},
        ExitCase{"fRight", false, false, true, "flyRight", 0.95f, "Flying"},
        ExitCase{"Flying", false, false, true, "fly", -1.0f, ""}),
    [](const ::testing::TestParamInfo<ExitCase>& info) {
        // Test names must be unique within a suite. Jump and JumpLoop each occur twice with
        // different flags, so the flags go into the name: Jump_swiped2 beside Jump.
        return info.param.state + (info.param.swiped2 ? "_swiped2" : "") + (info.param.isGround ? "_grounded" : "");
    });

TEST_F(AnimationManagerTest, TakeOffRunsThroughTheAirBackToRunning) {
    loadHero();
    Controller::swiped2 = true;
    Controller::isGround = false;
    setState(*manager, "Jump");
    std::vector<std::string> seen{current()};
    for (int frame = 0; frame < 200; ++frame) {
        if (frame == 120) Controller::isGround = true;  // lands
        engine().tick();
        if (current() != seen.back()) seen.push_back(current());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Jump", "JumpLoop", "Run"}));
    EXPECT_TRUE(player->isPlaying("run"));
    EXPECT_FALSE(player->isPlaying("jumpUp"));
}

// The clips whose speed follows the run speed, and those that play at their own factor.
struct SpeedCase {
    std::string state;
    std::string clip;
    bool followsRunSpeed;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.state; }

class StateSpeeds : public AnimationManagerTest, public ::testing::WithParamInterface<SpeedCase> {};

// Three speeds in a row, the last one lower again, expose a value kept from an earlier frame: Run
// expects 1.2, 1.68 and 1.5, while TurnLeft stays at 0.12. Three frames are too few for a clip to
// near its end and change the state.
TEST_P(StateSpeeds, FollowTheRunSpeedEveryFrame) {
    const SpeedCase& c = GetParam();
    loadHero(0.12f);
    Controller::jPuck = c.state == "Flying" || c.state == "fLeft";
    setState(*manager, c.state);
    for (float speed : {10.0f, 14.0f, 12.5f}) {
        GenerationState::speed = speed;
        engine().tick();
        EXPECT_FLOAT_EQ(clip(c.clip).speed, c.followsRunSpeed ? speed * 0.12f : 0.12f) << c.state << " at " << speed;
    }
}

INSTANTIATE_TEST_SUITE_P(AnimationManager, StateSpeeds,
                         ::testing::Values(SpeedCase{"Run", "run", true}, SpeedCase{"Roll", "roll", true},
                                           SpeedCase{"Slide", "slide", true}, SpeedCase{"Needles", "needles", true},
                                           SpeedCase{"Flying", "fly", true}, SpeedCase{"TurnLeft", "turnLeft", false},
                                           SpeedCase{"TurnRight", "turnRight", false},
                                           SpeedCase{"fLeft", "flyLeft", false}),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) { return info.param.state; });

TEST_F(AnimationManagerTest, ADuckEndsSoonerWhenTheTrackIsFaster) {
    // 0.1 x speed: a one-second roll clip plays at 1 at speed 10 and at 1.4 at speed 14.
    auto framesOfRoll = [&](float speed) {
        GenerationState::speed = speed;
        setState(*manager, "Roll");
        int frames = 0;
        while (current() == "Roll" && frames < 500) {
            engine().tick();
            ++frames;
        }
        return frames;
    };
    loadHero(0.1f);
    const int slow = framesOfRoll(10.0f);
    engine().runFrames(3);  // back to running: the roll clip stops
    const int fast = framesOfRoll(14.0f);
    EXPECT_EQ(slow, 62);  // t = 61/64 > 0.95 is read in the 62nd frame
    EXPECT_EQ(fast, 45);  // t = 44 x 1.4/64 = 0.9625
    EXPECT_FLOAT_EQ(manager->speed_roll, 1.4f);
}

// The turn clip is already running when the flight flag goes up, so it shows whether the entered
// state touches the player. 10 + 150 frames at 1/64 bring it to 2.5, past the 2.0 asked for.
TEST_F(AnimationManagerTest, RestingAndFallStatesDoNothingWhileFlying) {
    for (const char* state : {"Run", "JumpBetman", "JumpBetman2"}) {
        loadHero();
        setState(*manager, "TurnLeft");
        engine().runFrames(10);
        Controller::jPuck = true;
        setState(*manager, state);
        engine().runFrames(150);
        EXPECT_EQ(current(), state);
        // The turn clip goes on (holding its last pose); the state's own clip never starts.
        EXPECT_TRUE(player->isPlaying("turnLeft")) << state;
        EXPECT_GT(clip("turnLeft").normalizedTime, 2.0f) << state;
        EXPECT_FALSE(player->isPlaying(state == std::string("Run") ? "run" : "jumpDown")) << state;
        // When the flight ends the state takes over where it is.
        Controller::jPuck = false;
        engine().tick();
        EXPECT_FALSE(player->isPlaying("turnLeft")) << state;
        Controller::jPuck = false;
    }
}

TEST_F(AnimationManagerTest, SettingTheCurrentStateAgainKeepsItsClipRunning) {
    loadHero();
    setState(*manager, "TurnLeft");
    engine().runFrames(20);
    const float t = clip("turnLeft").normalizedTime;
    EXPECT_FLOAT_EQ(t, 20.0f * kDt);
    setState(*manager, "TurnLeft");
    engine().tick();
    EXPECT_FLOAT_EQ(clip("turnLeft").normalizedTime, t + kDt);

    // Cut short by another state, then entered anew: the clip starts from its beginning.
    setState(*manager, "Roll");
    // One frame in Roll lets that state take the player over, which ends the turn clip. The
    // re-entry then stands at 1/64 after its first frame.
    engine().tick();
    setState(*manager, "TurnLeft");
    engine().tick();
    EXPECT_FLOAT_EQ(clip("turnLeft").normalizedTime, kDt);
    EXPECT_FALSE(player->isPlaying("roll"));
}

TEST_F(AnimationManagerTest, NoStateDoesNothing) {
    loadHero();
    manager->animationState = nullptr;
    // The start has already put the run clip on, so it is stopped here; anything that plays
    // afterwards was started by the manager.
    player->stop();
    LogCapture log;
    engine().runFrames(5);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(log.lines().empty());
}

// The capture starts before the load, so messages from loading count too. TurnRight needs 62
// frames to read a time past 0.95, which the 70 cover.
TEST_F(AnimationManagerTest, AMissingClipIsSaidOnceAndTheStateWaits) {
    LogCapture log;
    loadHero(1.0f, "dead");
    setState(*manager, "Dead");
    engine().runFrames(30);
    EXPECT_EQ(current(), "Dead");
    EXPECT_EQ(log.count("no clip named"), 1);
    EXPECT_EQ(log.count("Error in"), 0);
    // The others still work.
    setState(*manager, "TurnRight");
    engine().runFrames(70);
    EXPECT_EQ(current(), "Run");
}

TEST_F(AnimationManagerTest, AnimationSetsLoadFromTheSceneAndUnknownEntriesAreRefused) {
    loadHero(1.5f);
    ASSERT_NE(manager->jumpLoop.animation, nullptr);
    EXPECT_EQ(manager->jumpLoop.animation->name, "jumpLoop");
    EXPECT_FLOAT_EQ(manager->jumpLoop.speedAnimation, 1.5f);

    std::string error;
    // The set holds a key that is not accepted, so the load must fail as a whole, and the message
    // must name the object, the set and the key.
    const bool loaded = engine().loadSceneFromText(
        R"({"objects": [{"name": "Hero", "components": [{"type": "AnimationManager", "run": {"clip": "clips/test/run.json"}}]}]})",
        "bad sets", error);
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find("Hero"), std::string::npos) << error;
    EXPECT_NE(error.find("run"), std::string::npos) << error;
    EXPECT_NE(error.find("clip"), std::string::npos) << error;
}

}  // namespace
