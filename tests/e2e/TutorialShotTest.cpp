// The first run's prompts in the real window, portrait and landscape: each stands on the street
// where its move is asked for, inside the window and clear of the run's counters and pause
// button, with the gesture's picture for a finger and the key caps for a keyboard. Set
// BD_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <string>

#include "MenuWindow.h"
#include "core/MoveGate.h"
#include "core/RunState.h"
#include "core/TutorialProgress.h"
#include "game/Bot.h"
#include "input/InputInjector.h"
#include "runner/Tutorial.h"
#include "scene/SceneObject.h"
#include "time/Random.h"
#include "time/Time.h"
#include "ui/UiRect.h"

namespace {

class TutorialShotTest : public MenuWindow {
protected:
    void SetUp() override {
        MenuWindow::SetUp();
        TutorialProgress::setSessionTeaches(true);
    }
    void TearDown() override {
        TutorialProgress::setSessionTeaches(false);
        Tutorial::setDevice(Tutorial::Device::Keys);
        MenuWindow::TearDown();
    }
    Tutorial& tutorial() { return *engine().find("Tutorial")->getComponent<Tutorial>(); }
    // Runs on (the bot playing between the prompts) until `prompt` stands.
    bool standAt(Tutorial::Prompt prompt) {
        for (int i = 0; i < 30 * 90 && !ControllerState::die; ++i) {
            if (Bot* b = bot_.get()) b->decideEvery = tutorial().phase() == Tutorial::Phase::Waiting ? 1e9f : 0.05f;
            frames(1);
            if (tutorial().prompt() == prompt && Time::timeScale() == 0.0f) return true;
        }
        return false;
    }
    // The move the prompt asks for, as a finger makes it.
    void makeTheMove(Tutorial::Prompt prompt) {
        const Vec2 from{270, 480};
        Vec2 by{0.0f, 100.0f};
        if (prompt == Tutorial::Prompt::Sideways) by = {(tutorial().allowedMoves() & MoveGate::Left) ? -100.0f : 100.0f, 0.0f};
        if (prompt == Tutorial::Prompt::Roll) by = {0.0f, -100.0f};
        InputInjector::touchDown(1, from);
        frames(1);
        InputInjector::touchMove(1, from + by);
        frames(1);
        InputInjector::touchUp(1, from + by);
        frames(1);
    }
    Ref<Bot> bot_;
    static bool overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
};

TEST_F(TutorialShotTest, EachPromptShowsOnTheStreetInBothShapes) {
    struct Shape {
        int width, height;
        const char* name;
    };
    const Shape shapes[] = {{540, 960, "portrait"}, {1280, 720, "landscape"}};
    const std::pair<Tutorial::Prompt, const char*> prompts[] = {
        {Tutorial::Prompt::Sideways, "sideways"}, {Tutorial::Prompt::Jump, "jump"}, {Tutorial::Prompt::Roll, "roll"}};
    // Twice the frames' length: the street comes to each prompt in half the frames.
    engine().setFixedFrameTime(1.0f / 30.0f);
    for (const Shape& s : shapes) {
        resize(s.width, s.height);
        TutorialProgress::showAgain();
        Random::seed(1);
        loadScene("game");
        bot_ = Ref<Bot>(&engine().createObject("Bot").addComponent<Bot>());
        for (const auto& [prompt, name] : prompts) {
            SCOPED_TRACE(std::string(name) + " " + s.name);
            ASSERT_TRUE(standAt(prompt)) << "the prompt never stood; the run is at " << GenerationState::Distance << " m";
            const Rect r = UiRect::rectOf(object("Tutorial/Prompt"));
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= s.width && r.y + r.height <= s.height)
                << "the prompt at " << r.x << "," << r.y << " size " << r.width << "x" << r.height;
            for (const char* hud : {"HUD/TopBar/Coins", "HUD/TopBar/Distance", "HUD/TopBar/PauseButton", "HUD/TopBar/Lamps"})
                EXPECT_FALSE(overlap(r, UiRect::rectOf(object(hud)))) << "the prompt covers " << hud;
            // The box is drawn where it lies: its dark body over the street, the gold caption
            // (channels 0 to 255).
            auto drawn = [&](const Shot& shot) {
                const auto body = shot.count(r.x / s.width, r.y / s.height, (r.x + r.width) / s.width, (r.y + r.height) / s.height,
                                             [](const Vec3& c) { return c.x > 40 && c.x < 85 && c.y > 18 && c.y < 52 && c.z < 36; });
                const auto gold = shot.count(r.x / s.width, r.y / s.height, (r.x + r.width) / s.width, (r.y + r.height) / s.height,
                                             [](const Vec3& c) { return c.x > 220 && c.y > 150 && c.y < 220 && c.z < 100; });
                EXPECT_GT(body, static_cast<int>(r.width * r.height / 3)) << "no prompt's box in the picture";
                EXPECT_GT(gold, 100) << "no caption in the picture";
            };
            // A finger's picture, then a keyboard's key caps.
            Tutorial::setDevice(Tutorial::Device::Touch);
            drawn(shot(std::string("tutorial-") + name + "-touch-" + s.name));
            EXPECT_TRUE(object("Tutorial/Prompt/Picture/Gesture").activeInHierarchy());
            Tutorial::setDevice(Tutorial::Device::Keys);
            frames(1);
            drawn(shot(std::string("tutorial-") + name + "-keys-" + s.name));
            EXPECT_TRUE(object("Tutorial/Prompt/Picture/Keys").activeInHierarchy());
            makeTheMove(prompt);
            EXPECT_EQ(tutorial().prompt(), Tutorial::Prompt::None);
        }
        EXPECT_TRUE(TutorialProgress::done());
    }
}

}  // namespace
