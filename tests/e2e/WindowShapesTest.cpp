// The screens in windows of every shape, the advert banner loaded at the bottom: the panels lie
// above it (a tap on the lower edge of Back or Menu presses that button, not the banner), nothing
// is cut off at an edge, the menu's title reads on its backdrop and the hero stands in view. The
// window takes the size it is given, is resized, and F11's fullscreen lays the screens out anew.
// BD_SHOT_DIR=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "MenuWindow.h"
#include "RunGame.h"
#include "ads/HouseAdNetwork.h"
#include "ads/MobileAds.h"
#include "core/RunState.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"
#include "scene/SceneObject.h"
#include "screens/MainMenu.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Slider.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

namespace {

struct Shape {
    int width, height;
    const char* name;
};
constexpr Shape kShapes[] = {{540, 960, "portrait"}, {1280, 720, "landscape"}, {1920, 600, "wide"},
                             {480, 1040, "tall"}, {800, 800, "square"}};

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class WindowShapesTest : public MenuWindow {
protected:
    void SetUp() override {
        MenuWindow::SetUp();
        if (HasFatalFailure()) return;
        // The interstitials over the panels are laid out in every shape too: the session's
        // opening deaths do not hold them back here.
        HouseAdNetwork::get().holdPacing({0.0f, 0});
        openMenu();
    }
    void openMenu() {
        loadScene("menu");
        closeGiftPanel();
        // The banner comes up once its advert has loaded.
        for (int i = 0; i < 600 && !bannerShows(); ++i) frames(1);
        ASSERT_TRUE(bannerShows()) << "the advert banner never came up";
    }
    bool bannerShows() {
        SceneObject* b = engine().find("HouseAds/Banner");
        return b && b->activeInHierarchy();
    }
    Rect banner() { return UiRect::rectOf(object("HouseAds/Banner")); }

    // Every touchable control of the game's screens (not the advert's own) on screen now.
    std::vector<UiSystem::Element> gameControls() {
        std::vector<UiSystem::Element> out;
        for (const auto& e : engine().system<UiSystem>()->elements()) {
            if (e.object->path().starts_with("HouseAds")) continue;
            if (e.object->getComponent<Button>() || e.object->getComponent<Slider>()) out.push_back(e);
        }
        return out;
    }
    // Nothing of the game's screens lies beyond the window, and no control under the banner.
    void expectLaidOut(const Shape& s) {
        const Rect band = banner();
        for (const auto& e : engine().system<UiSystem>()->elements()) {
            if (e.object->path().starts_with("HouseAds")) continue;
            const Rect& r = e.rect;
            EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= s.width + 1 && r.y + r.height <= s.height + 1)
                << e.object->path() << " at " << r.x << "," << r.y << " size " << r.width << "x" << r.height;
        }
        for (const auto& e : gameControls())
            EXPECT_FALSE(overlap(e.rect, band)) << e.object->path() << " lies under the advert banner";
    }
    // A finger on the button's lower edge, where the banner's canvas lay over it.
    void tapLowerEdge(const std::string& path) {
        const Rect r = UiRect::rectOf(object(path));
        const Vec2 at(r.x + r.width * 0.5f, Input::screenSize().y - (r.y + r.height * 0.92f));
        InputInjector::touchDown(7, at);
        frames(1);
        InputInjector::touchUp(7, at);
        frames(3);
    }
    MainMenu& menu() { return *object("Menu").getComponent<MainMenu>(); }
    // The hero's chest on screen, in pixels from the top-left (the menu's street view).
    Vec2 heroOnScreen() {
        const Camera* cam = Camera::main();
        EXPECT_NE(cam, nullptr);
        const Vec3 chest = object("Hero").transform().position() + Vec3(0.0f, 1.1f, 0.0f);
        const Vec2 size = Input::screenSize();
        const Vec4 clip = cam->projectionMatrix(size.x / size.y, cam->farClip) * cam->viewMatrix() * Vec4(chest, 1.0f);
        return {(clip.x / clip.w * 0.5f + 0.5f) * size.x, (0.5f - clip.y / clip.w * 0.5f) * size.y};
    }
    static float luminance(const Vec3& c) { return (0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z) / 255.0f; }
};

TEST_F(WindowShapesTest, PanelsLieAboveTheBannerAndInsideTheWindowInEveryShape) {
    struct Panel {
        const char* name;
        const char* opener;
        const char* panel;
        const char* back;  // its way back, on its lower edge
    };
    const Panel panels[] = {{"main", nullptr, nullptr, nullptr},
                            {"settings", "Menu/mMenu/Settings", "Menu/SettingMenu", "Menu/SettingMenu/Box/Back"},
                            {"missions", "Menu/mMenu/Missions", "Menu/MissionMenu", "Menu/MissionMenu/Box/Back"},
                            {"shop", "Menu/mMenu/Shop", "Menu/ShopMenu", "Menu/ShopMenu/Box/Back"},
                            {"gift", "Menu/mMenu/Gift", "Menu/DailyGift/Panel", "Menu/DailyGift/Panel/Box/Close"},
                            {"exit", "Menu/mMenu/Exit", "Menu/ExitMenu", "Menu/ExitMenu/Box/No"}};
    for (const Shape& s : kShapes) {
        resize(s.width, s.height);
        ASSERT_EQ(Input::screenSize(), Vec2(static_cast<float>(s.width), static_cast<float>(s.height)));
        for (const Panel& p : panels) {
            SCOPED_TRACE(std::string(s.name) + " " + p.name);
            menu().GoBack();
            frames(2);
            if (p.opener) tap(p.opener);
            frames(2);
            // The exit panel brings an interstitial: the player closes it first.
            if (MobileAds::fullScreenShowing()) tap("HouseAds/Cover/Card/Close");
            ASSERT_TRUE(bannerShows());
            if (p.panel) { ASSERT_TRUE(object(p.panel).activeInHierarchy()); }
            expectLaidOut(s);
            shot(std::string("shape-") + s.name + "-" + p.name);
            if (!p.back) continue;
            tapLowerEdge(p.back);
            EXPECT_FALSE(MobileAds::fullScreenShowing()) << "the tap opened the banner's advert";
            EXPECT_FALSE(object(p.panel).activeInHierarchy()) << "the tap on its way back did not close it";
            EXPECT_TRUE(object("Menu/mMenu").activeInHierarchy());
        }
    }
}

TEST_F(WindowShapesTest, TheResultsPanelsMenuTakesItsTapInBothShapes) {
    for (const Shape& s : {kShapes[0], kShapes[1]}) {
        SCOPED_TRACE(s.name);
        resize(s.width, s.height);
        loadScene("game");
        frames(20);
        ASSERT_TRUE(bannerShows()) << "the banner stays up through the run";
        // The run is lost: the results panel comes up over the paused run.
        ControllerState::die = true;
        PauseMenuState::Pause = true;
        for (int i = 0; i < 600 && !object("ResultsPanel").activeSelf(); ++i) frames(1);
        ASSERT_TRUE(object("ResultsPanel").activeSelf()) << "the results never came up";
        frames(3);
        expectLaidOut(s);
        shot(std::string("shape-results-") + s.name);
        tapLowerEdge("ResultsPanel/Shade/Box/Menu");
        waitForScene("menu", 60);  // the button took the tap: the run gave way to the menu
        ControllerState::die = false;
        frames(3);
        if (MobileAds::fullScreenShowing()) tap("HouseAds/Cover/Card/Close");  // the way out's interstitial
        closeGiftPanel();
    }
}

TEST_F(WindowShapesTest, TheTitleReadsAndTheHeroStandsInView) {
    for (const Shape& s : {kShapes[0], kShapes[1], kShapes[2]}) {
        SCOPED_TRACE(s.name);
        resize(s.width, s.height);
        menu().GoBack();
        frames(3);
        const Shot pic = shot(std::string("shape-title-") + s.name);
        // Behind the gold letters the backdrop is dark: the median of the title's rectangle.
        const Rect t = UiRect::rectOf(object("Menu/Title"));
        std::vector<float> lum;
        for (int y = static_cast<int>(t.y); y < static_cast<int>(t.y + t.height); y += 2)
            for (int x = static_cast<int>(t.x); x < static_cast<int>(t.x + t.width); x += 2)
                if (x >= 0 && y >= 0 && x < pic.width && y < pic.height) lum.push_back(luminance(pic.at(x, y)));
        ASSERT_FALSE(lum.empty());
        std::nth_element(lum.begin(), lum.begin() + lum.size() / 2, lum.end());
        EXPECT_LT(lum[lum.size() / 2], 0.45f) << "the title's backdrop is too bright to read gold on";
        // No button or panel stands over the hero.
        const Vec2 hero = heroOnScreen();
        EXPECT_TRUE(hero.x > 0 && hero.y > 0 && hero.x < s.width && hero.y < s.height) << hero.x << "," << hero.y;
        for (const auto& e : gameControls())
            EXPECT_FALSE(e.rect.contains(hero)) << e.object->path() << " stands over the hero at " << hero.x << "," << hero.y;
    }
}

TEST_F(WindowShapesTest, FullscreenLaysTheScreensOutForTheSizeItGets) {
    resize(540, 960);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    auto f11 = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    };
    f11();
    const Vec2 full(static_cast<float>(display.w), static_cast<float>(display.h));
    for (int i = 0; i < 120 && Input::screenSize() != full; ++i) frames(1);
    ASSERT_EQ(Input::screenSize(), full) << "fullscreen did not take the display";
    frames(2);
    int w = 0, h = 0;
    (void)render->readPixels(w, h);
    EXPECT_EQ(w, display.w);
    EXPECT_EQ(h, display.h);
    tap("Menu/mMenu/Settings");
    expectLaidOut(Shape{display.w, display.h, "fullscreen"});
    shot("shape-fullscreen-settings");
    tapLowerEdge("Menu/SettingMenu/Box/Back");
    EXPECT_TRUE(object("Menu/mMenu").activeSelf());
    f11();
    for (int i = 0; i < 120 && Input::screenSize() == full; ++i) frames(1);

    EXPECT_EQ(Input::screenSize(), Vec2(540, 960)) << "leaving fullscreen gives the window back its size";
}

// The size asked for on the command line is the window's and the picture's.
TEST(WindowOption, TheWindowOpensAtTheSizeAsked) {
    TempDir data;
    const std::string file = (data.path() / "shot.png").string();
    const GameRun r = runGame({"--window", "1280x720", "--scene", "menu", "--frames", "5", "--fixed-dt", "0.02",
                               "--data-dir", data.path().string(), "--screenshot", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> head(24);
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(head.data()), 24)) << "no screenshot";
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    EXPECT_EQ(be32(16), 1280);  // the PNG header's width and height
    EXPECT_EQ(be32(20), 720);
}

}  // namespace
