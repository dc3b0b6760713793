// A replay watched in the real window: the results panel's Watch replay brings the run back with
// its badge on screen, and the badge's Pause and Skip take a tap and a key from the window while
// the run's own touches come from the file.
#include <SDL.h>

#include <gtest/gtest.h>

#include "MenuWindow.h"
#include "core/Replays.h"
#include "core/RunState.h"
#include "input/Input.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

namespace {

class ReplayWindowTest : public MenuWindow {
protected:
    void SetUp() override {
        MenuWindow::SetUp();
        if (HasFatalFailure()) return;
        Replays::install(engine(), saves.path(), [this] {
            SceneObject* hero = engine().findWithTag("Player");
            Controller* c = hero ? hero->getComponent<Controller>() : nullptr;
            return c && c->gameOv && c->gameOv->activeInHierarchy();
        });
    }
    void TearDown() override {
        Replays::uninstall();
        MenuWindow::TearDown();
    }
    // A frame as the game's loop runs it: a paused replay only draws.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (Replays::beforeFrame(engine())) engine().tick();
            else engine().redraw();
            Replays::frameDone(engine());
        }
    }
    // A finger lifted on the middle of `path` (what the badge's controls answer to).
    void tapAt(const std::string& path) {
        const Rect r = UiRect::rectOf(object(path));
        const Vec2 size = Input::screenSize();
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = 1;
            e.tfinger.x = (r.x + r.width / 2) / size.x;
            e.tfinger.y = (r.y + r.height / 2) / size.y;
            SDL_PushEvent(&e);
            frame();
        }
    }
    void press(SDL_Scancode sc) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = sc;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        frame();
    }
};

TEST_F(ReplayWindowTest, TheBadgePausesAndSkipsTheReplayFromTheWindow) {
    // Nobody swipes: the run is lost at the first obstacle and its replay kept.
    loadScene("game");
    for (int i = 0; i < 60 * 40 && Replays::recording(); ++i) frame();
    ASSERT_FALSE(Replays::recording());
    frame(3);
    tapAt("ResultsPanel/Shade/Box/Watch");
    frame(2);  // the button's work runs between frames, the scene comes in at the next frame's end
    ASSERT_TRUE(Replays::playing()) << "Watch replay did not start the replay";
    frame(3);
    ASSERT_TRUE(object("HUD/ReplayBadge").activeInHierarchy());
    const Text& caption = *object("HUD/ReplayBadge/Pause/Caption").getComponent<Text>();
    EXPECT_EQ(caption.text, "Pause");

    tapAt("HUD/ReplayBadge/Pause");
    ASSERT_TRUE(Replays::paused()) << "the badge's Pause did not take the tap";
    EXPECT_EQ(caption.text, "Play");
    const size_t at = Replays::verdict().frames;
    frame(20);
    EXPECT_EQ(Replays::verdict().frames, at) << "the paused replay went on";
    press(SDL_SCANCODE_SPACE);
    EXPECT_FALSE(Replays::paused()) << "Space did not go on with it";
    frame(5);
    EXPECT_GT(Replays::verdict().frames, at);
    EXPECT_FALSE(Replays::verdict().divergedAt) << "the replay went its own way at frame " << *Replays::verdict().divergedAt;

    tapAt("HUD/ReplayBadge/Skip");
    waitForScene("menu", 120);
    EXPECT_FALSE(Replays::playing());
}

}  // namespace
