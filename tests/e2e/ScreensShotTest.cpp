// Every panel of the menu and of the run, in a portrait and a landscape window: each control
// lies inside the window, and the screenshot shows the panel where its layout says. Set
// BD_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "WindowedGame.h"
#include "ads/HouseAdNetwork.h"
#include "ads/MobileAds.h"
#include "core/RunState.h"
#include "scene/SceneObject.h"
#include "screens/MainMenu.h"
#include "screens/PauseMenu.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

namespace {

struct Shape {
    int width, height;
    const char* name;
};
constexpr Shape kShapes[] = {{540, 960, "portrait"}, {1280, 720, "landscape"}};

class ScreensShotTest : public WindowedGame {
protected:
    void SetUp() override {
        WindowedGame::SetUp();
        // The exit panel's interstitial is laid out in every shape too: the session's opening
        // deaths do not hold it back here.
        HouseAdNetwork::get().holdPacing({0.0f, 0});
    }
    // Every UI element on screen lies inside the window (a pixel of slack for rounding).
    void expectInsideWindow(const Shape& s) {
        for (const auto& e : engine().system<UiSystem>()->elements()) {
            const Rect& r = e.rect;
            EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= s.width + 1 && r.y + r.height <= s.height + 1)
                << e.object->path() << " at " << r.x << "," << r.y << " size " << r.width << "x" << r.height;
        }
    }
    // The pixel of a button's face beside its caption: `in` of its width from the left, half way down.
    std::array<int, 3> faceColour(const std::string& path, float in = 0.1f) {
        const Rect r = UiRect::rectOf(*engine().find(path));
        int w = 0, h = 0;
        const auto px = pixels(w, h);
        const int x = static_cast<int>(r.x + r.width * in), y = static_cast<int>(r.y + r.height / 2);
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    void keep(const std::string& name) {
        const std::filesystem::path file = saves.path() / (name + ".png");
        ASSERT_TRUE(screenshot(file));
        if (const char* dir = std::getenv("BD_SHOT_DIR")) std::filesystem::copy_file(file, std::filesystem::path(dir) / (name + ".png"),
                                                                                      std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(ScreensShotTest, MenuPanelsFitBothShapes) {
    struct Panel {
        const char* name;
        const char* opener;  // the main panel's button that opens it (none: the main panel)
        const char* button;  // a control of the panel, and the colour at its centre
        bool red;
    };
    const Panel panels[] = {{"main", nullptr, "Menu/mMenu/Play", true},
                            {"settings", "Menu/mMenu/Settings", "Menu/SettingMenu/Box/Quality", false},
                            {"missions", "Menu/mMenu/Missions", "Menu/MissionMenu/Box/Back", false},
                            {"shop", "Menu/mMenu/Shop", "Menu/ShopMenu/Box/Back", false},
                            {"exit", "Menu/mMenu/Exit", "Menu/ExitMenu/Box/Yes", true}};
    for (const Shape& s : kShapes) {
        resize(s.width, s.height);
        std::string error;
        ASSERT_TRUE(engine().loadSceneNow("menu", error)) << error;
        engine().runFrames(3);
        // A first launch greets the player with the daily gift; he closes it. The adverts load
        // meanwhile, so the exit panel brings one up.
        if (SceneObject* gift = engine().find("Menu/DailyGift/Panel/Box/Close")) UiSystem::pressButton(*gift);
        engine().runSeconds(0.5);
        auto* menu = engine().find("Menu")->getComponent<MainMenu>();
        for (const Panel& p : panels) {
            SCOPED_TRACE(std::string(s.name) + " " + p.name);
            menu->GoBack();
            engine().runFrames(2);
            // Opened as a player opens it, so the button's whole wiring runs.
            if (p.opener) {
                ASSERT_TRUE(UiSystem::pressButton(*engine().find(p.opener)));
            }
            engine().runFrames(3);
            expectInsideWindow(s);
            if (MobileAds::fullScreenShowing()) {  // the exit panel's interstitial: the player closes it
                keep(std::string("menu-") + p.name + "-advert-" + s.name);
                ASSERT_TRUE(UiSystem::pressButton(*engine().find("HouseAds/Cover/Card/Close")));
                engine().runFrames(3);
            }
            const auto c = faceColour(p.button);
            const bool red = c[0] > 150 && c[1] < 90 && c[2] < 90;
            const bool blue = c[0] < 90 && c[2] > c[0];  // teal or indigo
            EXPECT_TRUE(p.red ? red : blue) << c[0] << "," << c[1] << "," << c[2];
            keep(std::string("menu-") + p.name + "-" + s.name);
        }
    }
}

TEST_F(ScreensShotTest, RunPanelsFitBothShapes) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        resize(s.width, s.height);
        std::string error;
        ASSERT_TRUE(engine().loadSceneNow("game", error)) << error;
        engine().runFrames(30);
        expectInsideWindow(s);
        keep(std::string("hud-") + s.name);

        // Other windows on the same display may have taken the focus, which pauses the run already.
        if (!engine().find("HUD/PausePanel")->activeSelf()) {
            ASSERT_TRUE(UiSystem::pressButton(*engine().find("HUD/TopBar/PauseButton")));
        }
        engine().runFrames(3);
        ASSERT_TRUE(engine().find("HUD/PausePanel")->activeSelf());
        expectInsideWindow(s);
        keep(std::string("pause-") + s.name);

        // Resumed: the count over the still paused run, its number in gold.
        ASSERT_TRUE(UiSystem::pressButton(*engine().find("HUD/PausePanel/Box/Resume")));
        engine().runFrames(3);
        ASSERT_TRUE(engine().find("HUD/Countdown")->activeInHierarchy());
        EXPECT_TRUE(PauseMenuState::Pause);
        expectInsideWindow(s);
        keep(std::string("countdown-") + s.name);
        ASSERT_TRUE(UiSystem::pressButton(*engine().find("HUD/TopBar/PauseButton")));
        engine().runFrames(3);
        ASSERT_TRUE(engine().find("HUD/PausePanel")->activeSelf()) << "paused again during the count";
        EXPECT_FALSE(engine().find("HUD/Countdown")->activeInHierarchy());

        // The revive offer as the hero opens it: the button and its background over the paused run.
        engine().find("HUD/PausePanel")->setActive(false);
        engine().find("HUD/SaveButton")->setActive(true);
        engine().find("HUD/SaveButtonBG")->setActive(true);
        engine().runFrames(3);
        expectInsideWindow(s);
        const auto revive = faceColour("HUD/SaveButton", 0.25f);
        EXPECT_TRUE(revive[0] > 150 && revive[1] < 90) << revive[0] << "," << revive[1] << "," << revive[2];
        keep(std::string("revive-") + s.name);

        engine().find("HUD/SaveButton")->setActive(false);
        engine().find("HUD/SaveButtonBG")->setActive(false);
        engine().find("ResultsPanel")->setActive(true);
        engine().runFrames(3);
        expectInsideWindow(s);
        const auto c = faceColour("ResultsPanel/Shade/Box/Restart");
        EXPECT_TRUE(c[0] > 150 && c[1] < 90) << c[0] << "," << c[1] << "," << c[2];
        keep(std::string("results-") + s.name);
        PauseMenuState::Pause = false;
    }
}

}  // namespace
