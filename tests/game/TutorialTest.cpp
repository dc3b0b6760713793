// The first run's tutorial on the shipped run scene: its three prompts come in turn where the
// street asks for their moves, the run stands still short of the obstacle until the right move
// is made (a wrong one is held back), at 20, 60 and 240 frames a second alike; Skip ends it; it is
// remembered at once, so a killed game keeps it; no later run teaches until the settings ask;
// and no seeded, daily or replayed run ever teaches.
#include <filesystem>
#include <functional>
#include <string>

#include "GameFixture.h"
#include "core/MoveGate.h"
#include "core/Replays.h"
#include "core/RunState.h"
#include "core/TutorialProgress.h"
#include "game/Bot.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "prefs/PrefStore.h"
#include "runner/Controller.h"
#include "runner/LaneAhead.h"
#include "runner/Tutorial.h"
#include "time/Time.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

namespace {

using Prompt = Tutorial::Prompt;

class TutorialTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        TutorialProgress::setSessionTeaches(true);
    }
    void TearDown() override {
        TutorialProgress::setSessionTeaches(false);
        Tutorial::setDevice(Tutorial::Device::Keys);
        GameFixture::TearDown();
    }
    // A new run of a fresh street at a frame time, with the bot playing between the prompts
    // (it decides nothing while one shows: the test makes the moves there).
    void newRun(uint64_t seed, float dt) {
        restart(seed);
        engine().setFixedFrameTime(dt);
        loadScene("game");
        bot_ = Ref<Bot>(&engine().createObject("Bot").addComponent<Bot>());
        dt_ = dt;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (Bot* b = bot_.get()) b->decideEvery = tutorial().phase() == Tutorial::Phase::Waiting ? 1e9f : 0.05f;
            engine().runFrames(1);
        }
    }
    Tutorial& tutorial() { return *engine().find("Tutorial")->getComponent<Tutorial>(); }
    Controller& hero() { return *engine().findWithTag("Player")->getComponent<Controller>(); }
    int framesOf(float seconds) const { return static_cast<int>(seconds / dt_ + 0.5f); }
    // Runs until a prompt shows and the run stands still, at most `seconds` of the wall clock;
    // the prompt, or None after a death or the limit.
    Prompt untilStandingPrompt(float seconds) {
        for (int i = 0; i < framesOf(seconds); ++i) {
            frames(1);
            if (ControllerState::die) return Prompt::None;
            if (tutorial().prompt() != Prompt::None && Time::timeScale() == 0.0f) return tutorial().prompt();
        }
        return Prompt::None;
    }
    // A swipe of 100 pixels from the middle of the screen, as a finger makes it.
    void swipe(Vec2 by) {
        const Vec2 from{270, 480};
        InputInjector::touchDown(1, from);
        frames(1);
        InputInjector::touchMove(1, from + by);
        frames(1);
        InputInjector::touchUp(1, from + by);
        frames(1);
    }
    static Vec2 gestureOf(Prompt p, uint8_t sideways) {
        switch (p) {
            case Prompt::Sideways: return {(sideways & MoveGate::Left) ? -100.0f : 100.0f, 0.0f};
            case Prompt::Jump: return {0.0f, 100.0f};  // y grows upwards
            default: return {0.0f, -100.0f};
        }
    }
    // A move that the prompt does not teach.
    static Vec2 wrongGestureOf(Prompt p) { return p == Prompt::Jump ? Vec2(100.0f, 0.0f) : Vec2(0.0f, 100.0f); }
    float aheadNow() {
        const Vec3 p = hero().transform().position();
        return LaneAhead::look(hero().sw, p.y, 0.6f, Tutorial::kLookAhead).distance;
    }

    float dt_ = 1.0f / 60.0f;
    Ref<Bot> bot_;  // gone with its scene
};

// This street (seed 1) asks for all three moves in the hero's lane early on, and the bot gets
// through it between the prompts at every frame rate.
constexpr uint64_t kTeachingStreet = 1;

TEST_F(TutorialTest, TheFirstRunTeachesSidewaysJumpAndRollInTurnAtEveryFrameRate) {
    for (const float dt : {1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 240.0f}) {
        SCOPED_TRACE("frame time " + std::to_string(dt));
        TutorialProgress::showAgain();
        newRun(kTeachingStreet, dt);
        engine().runFrames(1);
        EXPECT_EQ(tutorial().nextPrompt(), Prompt::Sideways);
        for (const Prompt expected : {Prompt::Sideways, Prompt::Jump, Prompt::Roll}) {
            SCOPED_TRACE("prompt " + std::to_string(static_cast<int>(expected)));
            ASSERT_EQ(untilStandingPrompt(60.0f), expected) << "at " << GenerationState::Distance << " m";
            ASSERT_TRUE(engine().find("Tutorial/Prompt")->activeInHierarchy());
            // It stands a little short of the obstacle, whatever the frame time (the rays see the
            // street as the last physics step left it: give or take one step's travel).
            const float stop = Tutorial::stopDistance(expected, GenerationState::speed);
            const float step = GenerationState::speed * Time::fixedDeltaTime();
            const float standing = aheadNow();
            EXPECT_GE(standing, stop - step);
            EXPECT_LE(standing, stop + 0.5f);
            // And waits: two seconds later the street has not moved.
            const float distance = GenerationState::Distance;
            frames(framesOf(2.0f));
            EXPECT_EQ(GenerationState::Distance, distance);
            EXPECT_EQ(tutorial().prompt(), expected);
            // A wrong move is held back: nothing happens and the prompt stays.
            const float sw = hero().sw;
            const int heldBack = tutorial().movesHeldBack();
            swipe(wrongGestureOf(expected));
            EXPECT_GT(tutorial().movesHeldBack(), heldBack);
            EXPECT_EQ(hero().sw, sw);
            EXPECT_FALSE(ControllerState::swiped2);
            EXPECT_EQ(tutorial().prompt(), expected);
            EXPECT_EQ(GenerationState::Distance, distance);
            EXPECT_EQ(TutorialProgress::met(), static_cast<int>(expected));
            // The right one goes on: the prompt is met and kept, and the run comes back to speed.
            swipe(gestureOf(expected, tutorial().allowedMoves()));
            EXPECT_EQ(tutorial().prompt(), Prompt::None);
            EXPECT_EQ(TutorialProgress::met(), static_cast<int>(expected) + 1);
            EXPECT_EQ(MoveGate::open(), MoveGate::All);
            frames(framesOf(Tutorial::kResumeSeconds + 0.1f));
            EXPECT_EQ(Time::timeScale(), 1.0f);
            // The move got him past it.
            frames(framesOf(1.5f));
            ASSERT_FALSE(ControllerState::die) << "the move taught did not get past at " << GenerationState::Distance << " m";
        }
        EXPECT_TRUE(TutorialProgress::done());
        EXPECT_EQ(tutorial().phase(), Tutorial::Phase::Off);
        // The next run does not teach.
        loadScene("game");
        EXPECT_EQ(tutorial().phase(), Tutorial::Phase::Off);
        EXPECT_EQ(untilStandingPrompt(20.0f), Prompt::None);
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

TEST_F(TutorialTest, SkipEndsItForGoodAndTheStoreHasItAtOnce) {
    newRun(kTeachingStreet, 1.0f / 60.0f);
    ASSERT_EQ(untilStandingPrompt(60.0f), Prompt::Sideways);
    Button* skip = engine().find("Tutorial/Prompt/Skip")->getComponent<Button>();
    ASSERT_TRUE(skip->press());
    engine().runFrames(1);
    EXPECT_TRUE(TutorialProgress::done());
    EXPECT_FALSE(engine().find("Tutorial/Prompt")->activeInHierarchy());
    // The store's files hold it now, as a game killed this moment leaves them (the database
    // and its write-ahead log).
    TempDir killed;
    for (const char* suffix : {"", "-wal"}) {
        const std::filesystem::path f = PrefStore::file().string() + suffix;
        if (std::filesystem::exists(f)) std::filesystem::copy_file(f, killed.path() / f.filename());
    }
    // The run comes back to speed and teaches nothing more.
    frames(framesOf(Tutorial::kResumeSeconds + 0.1f));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(MoveGate::open(), MoveGate::All);
    EXPECT_EQ(untilStandingPrompt(20.0f), Prompt::None);
    PrefStore::open(killed.path());
    EXPECT_TRUE(TutorialProgress::done()) << "the skip was not in the store's file";
    loadScene("game");
    EXPECT_EQ(tutorial().phase(), Tutorial::Phase::Off);
}

TEST_F(TutorialTest, ShowTheTutorialAgainInTheSettingsTeachesTheNextRun) {
    TutorialProgress::skip();
    loadScene("menu");
    // The settings, as a player opens them.
    ASSERT_TRUE(engine().find("Menu/mMenu/Settings")->getComponent<Button>()->press());
    engine().runFrames(1);
    SceneObject* button = engine().find("Menu/SettingMenu/Box/Tutorial");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->activeInHierarchy());
    const std::string before = engine().find("Menu/SettingMenu/Box/Tutorial/Caption")->getComponent<Text>()->text;
    ASSERT_TRUE(button->getComponent<Button>()->press());
    engine().runFrames(1);
    EXPECT_EQ(TutorialProgress::met(), 0);
    EXPECT_NE(engine().find("Menu/SettingMenu/Box/Tutorial/Caption")->getComponent<Text>()->text, before);
    newRun(kTeachingStreet, 1.0f / 60.0f);
    EXPECT_EQ(untilStandingPrompt(60.0f), Prompt::Sideways);
}

TEST_F(TutorialTest, TheCaptionNamesTheGestureTheKeysOrThePadsButtons) {
    newRun(kTeachingStreet, 1.0f / 60.0f);
    ASSERT_EQ(untilStandingPrompt(60.0f), Prompt::Sideways);
    struct Case {
        Tutorial::Device device;
        const char* caption;
    };
    const Case cases[] = {
        {Tutorial::Device::Keys, "Press A or D to change lane"},
        {Tutorial::Device::Touch, "Swipe left or right to change lane"},
        {Tutorial::Device::Pad, "Press Left or Right on the pad to change lane"},
    };
    for (const Case& c : cases) {
        Tutorial::setDevice(c.device);
        engine().runFrames(1);
        EXPECT_EQ(tutorial().captionText(), c.caption);
    }
    // A key pressed tells the keyboard is in use.
    InputInjector::keyDown(Key::Tab);
    engine().runFrames(1);
    InputInjector::keyUp(Key::Tab);
    engine().runFrames(1);
    EXPECT_EQ(Tutorial::device(), Tutorial::Device::Keys);
    EXPECT_EQ(tutorial().captionText(), "Press A or D to change lane");
}

TEST_F(TutorialTest, SkipIsReachedByATapByKeysAndByThePad) {
    // Each way to the Skip button: a tap on it, Tab and Enter, the pad's A twice (the first shows
    // the focus ring on the only button there is, the second presses it).
    struct Case {
        const char* how;
        std::function<void()> press;
    };
    auto keyPress = [&](Key k) {
        InputInjector::keyDown(k);
        frames(1);
        InputInjector::keyUp(k);
        frames(1);
    };
    const Case cases[] = {
        {"tap", [&] {
             const Rect r = UiRect::rectOf(*engine().find("Tutorial/Prompt/Skip"));
             // Touches are y up from the bottom edge; the canvas is y down.
             const Vec2 at{r.x + r.width / 2, Input::screenSize().y - (r.y + r.height / 2)};
             InputInjector::touchDown(2, at);
             frames(1);
             InputInjector::touchUp(2, at);
             frames(2);
         }},
        {"keys", [&] {
             keyPress(Key::Tab);
             EXPECT_EQ(engine().system<UiSystem>()->focused(), engine().find("Tutorial/Prompt/Skip")->getComponent<Button>());
             keyPress(Key::Enter);
             frames(1);
         }},
        {"pad", [&] {
             keyPress(Key::PadA);
             keyPress(Key::PadA);
             frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TutorialProgress::showAgain();
        newRun(kTeachingStreet, 1.0f / 60.0f);
        ASSERT_EQ(untilStandingPrompt(60.0f), Prompt::Sideways);
        c.press();
        EXPECT_TRUE(TutorialProgress::done());
        EXPECT_EQ(tutorial().prompt(), Prompt::None);
    }
}

TEST_F(TutorialTest, APauseDuringAPromptCountsDownAndTheRunStillWaits) {
    newRun(kTeachingStreet, 1.0f / 60.0f);
    ASSERT_EQ(untilStandingPrompt(60.0f), Prompt::Sideways);
    const float distance = GenerationState::Distance;
    auto press = [&](const char* path) {
        ASSERT_TRUE(engine().find(path)->getComponent<Button>()->press()) << path;
        frames(1);
    };
    press("HUD/TopBar/PauseButton");
    EXPECT_TRUE(PauseMenuState::Pause);
    EXPECT_FALSE(engine().find("Tutorial/Prompt")->activeInHierarchy()) << "the pause panel has the screen";
    // Resume counts 3, 2, 1 on the clock: the count runs out though the street stood still.
    press("HUD/PausePanel/Box/Resume");
    frames(framesOf(3.2f));
    EXPECT_FALSE(PauseMenuState::Pause) << "the count never ran out";
    frames(2);
    EXPECT_TRUE(engine().find("Tutorial/Prompt")->activeInHierarchy());
    EXPECT_EQ(tutorial().prompt(), Prompt::Sideways);
    EXPECT_NEAR(GenerationState::Distance, distance, 0.05f) << "the run went on without the move";
}

// Runs that must play as they always have: a seeded session's (the default here), the daily
// run and a replay. Each plays a first run with the tutorial untouched.
TEST_F(TutorialTest, NoSeededDailyOrReplayedRunTeaches) {
    // A seeded session (as the game's start says for --seed, --bot or --headless): the same run
    // with the tutorial's object and without it.
    TutorialProgress::setSessionTeaches(false);
    auto fingerprint = [&](bool withTutorial) {
        newRun(kTeachingStreet, 1.0f / 60.0f);
        if (!withTutorial) engine().destroy(*engine().find("Tutorial"));
        engine().runFrames(900);
        const Vec3 p = hero().transform().position();
        return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + " " +
               std::to_string(GenerationState::Distance) + " " + std::to_string(ControllerState::coinCount);
    };
    EXPECT_EQ(fingerprint(true), fingerprint(false));
    EXPECT_FALSE(TutorialProgress::done()) << "the first run in a seeded session is still to come";

    TutorialProgress::setSessionTeaches(true);
    Replays::install(engine(), saves.path(), [this] {
        SceneObject* h = engine().findWithTag("Player");
        Controller* c = h ? h->getComponent<Controller>() : nullptr;
        return c && c->gameOv && c->gameOv->activeInHierarchy();
    });
    auto playUntilOver = [&] {
        for (int i = 0; i < 60 * 60 && !ControllerState::die; ++i) {
            if (Replays::beforeFrame(engine())) engine().tick();
            Replays::frameDone(engine());
            ASSERT_NE(tutorial().phase(), Tutorial::Phase::Waiting) << "a prompt at " << GenerationState::Distance << " m";
        }
        for (int i = 0; i < 60 * 4; ++i) {
            if (Replays::beforeFrame(engine())) engine().tick();
            Replays::frameDone(engine());
        }
    };
    Replays::startDaily(engine());
    engine().runFrames(1);
    EXPECT_TRUE(Replays::dailyRun());
    EXPECT_EQ(tutorial().phase(), Tutorial::Phase::Off);
    playUntilOver();
    std::string error;
    ASSERT_TRUE(Replays::watch(engine(), Replays::lastFile(), error)) << error;
    engine().runFrames(1);
    EXPECT_TRUE(Replays::playing());
    EXPECT_EQ(tutorial().phase(), Tutorial::Phase::Off);
    playUntilOver();
    EXPECT_FALSE(Replays::verdict().divergedAt);
    Replays::uninstall();
    EXPECT_EQ(TutorialProgress::met(), 0);
}

}  // namespace
