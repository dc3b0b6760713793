// Resuming a paused run on the shipped run scene: the run moves again after 3, 2, 1 shown over
// it, a second each at every frame rate; with "Resume countdown" off at once; pausing again ends
// the count; a replay of a run resumed with the count plays alike whatever the watcher's setting.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/ComfortSettings.h"
#include "core/Replays.h"
#include "core/RunState.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "screens/ReplayHud.h"
#include "screens/ResumeCountdown.h"
#include "ui/Text.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

namespace {

class ResumeCountdownTest : public GameFixture {
protected:
    void TearDown() override {
        Replays::uninstall();
        GameFixture::TearDown();
    }
    void startRun(float dt) {
        restart(3);
        engine().setFixedFrameTime(dt);
        loadScene("game");
        engine().runSeconds(0.5);
    }
    // A press, and the frame it takes effect in.
    void press(const std::string& path) {
        ASSERT_TRUE(UiSystem::pressButton(*engine().find(path))) << path;
        engine().tick();
    }
    bool shown(const std::string& path) {
        SceneObject* o = engine().find(path);
        return o && o->activeInHierarchy();
    }
    std::string number() { return engine().find("HUD/Countdown/Number")->getComponent<Text>()->text; }
};

TEST_F(ResumeCountdownTest, ResumeCountsThreeTwoOneASecondEachAtEveryFrameRate) {
    for (const float dt : {1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 240.0f}) {
        SCOPED_TRACE("frame time " + std::to_string(dt));
        startRun(dt);
        press("HUD/TopBar/PauseButton");
        engine().runSeconds(0.5);
        ASSERT_TRUE(PauseMenuState::Pause);
        const float distance = GenerationState::Distance;
        press("HUD/PausePanel/Box/Resume");
        EXPECT_FALSE(shown("HUD/PausePanel"));
        // The frames each number shows for, in order, while the run stands still.
        std::vector<std::pair<std::string, int>> shownFor;
        int frames = 0;
        for (; frames < static_cast<int>(5.0f / dt) && shown("HUD/Countdown"); ++frames) {
            if (shownFor.empty() || shownFor.back().first != number()) shownFor.push_back({number(), 0});
            ++shownFor.back().second;
            EXPECT_TRUE(PauseMenuState::Pause);
            EXPECT_EQ(GenerationState::Distance, distance) << "the run moved during the count";
            engine().tick();
        }
        ASSERT_EQ(shownFor.size(), 3u);
        const char* numbers[] = {"3", "2", "1"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shownFor[i].first, numbers[i]);
            EXPECT_NEAR(shownFor[i].second * dt, 1.0f, 1.5f * dt) << numbers[i];
        }
        // From the press, whose frame counted first.
        EXPECT_NEAR((frames + 1) * dt, ResumeCountdown::kCount, 0.5f * dt) << "the count's length";
        EXPECT_FALSE(PauseMenuState::Pause);
        engine().runSeconds(0.5);
        EXPECT_GT(GenerationState::Distance, distance) << "the run did not move again";
    }
}

TEST_F(ResumeCountdownTest, TheSettingOffResumesAtOnceAndPausingAgainEndsTheCount) {
    constexpr float dt = 1.0f / 60.0f;
    // Off: the run moves in the next frame.
    startRun(dt);
    ComfortSettings::setResumeCountdown(false);
    press("HUD/TopBar/PauseButton");
    engine().tick();
    press("HUD/PausePanel/Box/Resume");
    engine().tick();
    EXPECT_FALSE(PauseMenuState::Pause) << "off, the run waited";
    EXPECT_FALSE(shown("HUD/Countdown"));

    // On, paused again half way through the count: the run stays paused, and the next resume
    // counts from 3 again.
    ComfortSettings::setResumeCountdown(true);
    press("HUD/TopBar/PauseButton");
    engine().tick();
    press("HUD/PausePanel/Box/Resume");
    engine().runSeconds(1.5);
    ASSERT_EQ(number(), "2");
    press("HUD/TopBar/PauseButton");
    engine().runSeconds(4.0);
    EXPECT_TRUE(PauseMenuState::Pause) << "the count went on through the pause";
    EXPECT_FALSE(shown("HUD/Countdown"));
    EXPECT_TRUE(shown("HUD/PausePanel"));
    press("HUD/PausePanel/Box/Resume");
    engine().tick();
    EXPECT_EQ(number(), "3");
    engine().runSeconds(3.1);
    EXPECT_FALSE(PauseMenuState::Pause);
}

// The count decides the frame the run moves again, so a replay keeps the recorded run's setting:
// watched with the count turned off since, a run resumed with it plays alike.
TEST_F(ResumeCountdownTest, AReplayResumesAsTheRecordedRunDid) {
    ComfortSettings::setResumeCountdown(true);
    Replays::install(engine(), saves.path(), [this] {
        SceneObject* hero = engine().findWithTag("Player");
        Controller* c = hero ? hero->getComponent<Controller>() : nullptr;
        return c && c->gameOv && c->gameOv->activeInHierarchy();
    });
    const auto frame = [this] {
        if (Replays::beforeFrame(engine())) engine().tick();
        else engine().redraw();
        Replays::frameDone(engine());
    };
    // A tap as the player's finger makes it, so the recording holds it.
    const auto tap = [&](const std::string& path) {
        const Rect r = UiRect::rectOf(*engine().find(path));
        const Vec2 at(r.x + r.width / 2, Input::screenSize().y - (r.y + r.height / 2));
        InputInjector::touchDown(3, at);
        frame();
        InputInjector::touchUp(3, at);
        frame();
        frame();  // the press runs between frames
    };
    loadScene("game");
    for (int i = 0; i < 30; ++i) frame();
    tap("HUD/TopBar/PauseButton");
    for (int i = 0; i < 30; ++i) frame();
    ASSERT_TRUE(shown("HUD/PausePanel"));
    tap("HUD/PausePanel/Box/Resume");
    ASSERT_TRUE(shown("HUD/Countdown"));
    // Nobody swipes: the hero runs into what stands in his lane, and the results come up.
    for (int i = 0; i < 60 * 40 && Replays::recording(); ++i) frame();
    ASSERT_FALSE(Replays::recording()) << "the run did not reach its results";
    const float distance = GenerationState::Distance;

    ComfortSettings::setResumeCountdown(false);
    frame();
    ReplayHud* hud = nullptr;
    for (const auto& root : engine().scene().roots())
        if (!hud) hud = root->getComponentInChildren<ReplayHud>();
    ASSERT_NE(hud, nullptr);
    hud->WatchReplay();
    frame();
    ASSERT_TRUE(Replays::playing());
    for (int i = 0; i < 60 * 40 && !Replays::verdict().ended; ++i) frame();
    const Replays::Verdict& v = Replays::verdict();
    ASSERT_TRUE(v.ended);
    EXPECT_EQ(v.checksPassed, v.checks) << "first divergence at frame " << v.divergedAt.value_or(0);
    EXPECT_EQ(GenerationState::Distance, distance);
}

}  // namespace
