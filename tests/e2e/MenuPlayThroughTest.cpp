// A player's first round through the real window: the menu comes up, a tap on the start button
// goes through the loading screen into the run, the hero (left alone) runs into the first
// obstacle, the results panel shows, and its menu button brings back the menu with the run's
// coins in the purse.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "WindowedGame.h"
#include "ads/HouseAdNetwork.h"
#include "ads/HouseAdView.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "scene/SceneObject.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

namespace {

class MenuPlayThroughTest : public WindowedGame {
protected:
    std::string label(const std::string& path) { return engine().find(path)->getComponent<Text>()->text; }
    bool shown(const std::string& path) {
        SceneObject* o = engine().find(path);
        return o && o->activeInHierarchy();
    }
    // The colour of a button's face beside its caption, in the last drawn frame.
    std::array<int, 3> face(const std::string& path) {
        const Rect r = UiRect::rectOf(*engine().find(path));
        int w = 0, h = 0;
        const auto px = pixels(w, h);
        const size_t i = (static_cast<size_t>(r.y + r.height / 2) * w + static_cast<size_t>(r.x + r.width / 10)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    // An advert covering the screen is closed with its X, as a player closes it.
    void closeAdvert() {
        if (!HouseAdNetwork::get().covering()) return;
        // The tap runs frames, which may add or drop root objects (a crash's effect ends): the
        // view is found first.
        std::string view;
        for (const auto& root : engine().scene().roots())
            if (root->getComponent<HouseAdView>()) view = root->name();
        if (!view.empty()) tapObject(view + "/Cover/Card/Close");
    }
    static bool red(const std::array<int, 3>& c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; }
};

TEST_F(MenuPlayThroughTest, StartPlayLoseAndComeBackWithTheCoins) {
    std::string error;
    ASSERT_TRUE(engine().loadSceneNow(engine().buildScenes().front(), error)) << error;
    engine().runFrames(3);
    ASSERT_EQ(engine().scene().name(), "menu");
    EXPECT_EQ(label("Menu/Purse/Value"), "0");
    // The day's gift greets a first launch; the player closes it without taking it.
    if (shown("Menu/DailyGift/Panel")) tapObject("Menu/DailyGift/Panel/Box/Close");
    engine().runFrames(2);
    EXPECT_TRUE(red(face("Menu/mMenu/Play")));

    tapObject("Menu/mMenu/Play");
    ASSERT_TRUE(runUntil([&] { return engine().scene().name() == "game"; }, 600)) << "the loading screen never gave way: " << engine().scene().name();

    // No input: the hero keeps to the middle lane until something stops him. Another window on
    // the display may take the focus, which pauses the run as it would a player's: resume then.
    const bool over = runUntil(
        [&] {
            if (shown("HUD/PausePanel")) tapObject("HUD/PausePanel/Box/Resume");
            closeAdvert();  // the hero's death asks for one
            return shown("ResultsPanel") && !HouseAdNetwork::get().covering();
        },
        60 * 90);
    ASSERT_TRUE(over) << "no results panel after 90 s; distance " << GenerationState::Distance;
    engine().runFrames(2);
    const int coins = ControllerState::coinCount;
    EXPECT_EQ(label("ResultsPanel/Shade/Box/Coins/Value"), std::to_string(coins));
    EXPECT_EQ(label("ResultsPanel/Shade/Box/Distance/Value"), std::to_string(static_cast<int>(GenerationState::Distance)));
    EXPECT_TRUE(red(face("ResultsPanel/Shade/Box/Restart"))) << "the results panel is on screen";
    ASSERT_TRUE(screenshot(saves.path() / "results.png"));
    if (const char* dir = std::getenv("BD_SHOT_DIR")) { ASSERT_TRUE(screenshot(std::string(dir) + "/playthrough-results.png")); }

    tapObject("ResultsPanel/Shade/Box/Menu");
    ASSERT_TRUE(runUntil([&] { return engine().scene().name() == "menu"; }, 120));
    engine().runFrames(2);
    closeAdvert();  // leaving a run asks for one too
    EXPECT_EQ(label("Menu/Purse/Value"), std::to_string(coins));
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), coins);
    EXPECT_GT(coins, 0) << "the street's first coins lie in the middle lane";
}

}  // namespace
