// The daily gift and an interstitial in the real window under a display: the menu as it
// ships, a gift taken with a tap, an advert shown over the menu and closed again.
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "WindowedGame.h"
#include "ads/MobileAds.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "ads/HouseAdNetwork.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "render/QualitySettings.h"
#include "render/RenderSystem.h"
#include "scene/SceneObject.h"
#include "screens/AdsManager.h"
#include "time/Dates.h"
#include "runner/Controller.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

namespace {

struct Rgb {
    int r, g, b;
};

// Opens the menu at a fixed date with the adverts unpaced. The tests act on the engine, then call
// shot, and the pixel helpers read the picture it kept; after a change on screen they see the old
// picture until shot is called again.
class GiftAndAdvertShotTest : public WindowedGame {
protected:
    void SetUp() override {
        WindowedGame::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so without this
        // check the lines below would go on with a window that may not be there.
        if (HasFatalFailure()) return;
        HouseAdNetwork::get().reset();
        // These tests follow the adverts' life, one interstitial after another: no pacing
        // (AdPacingTest has it).
        HouseAdNetwork::get().holdPacing({0.0f, 0});
        ::setenv("LC_TIME", "C", 1);
        // With the clock held at one moment, the gift's state does not hang on the day the test is
        // run.
        Dates::setClock([] { return DateTime{2026, 12, 23, 11, 0, 0}; });
        std::string error;
        ASSERT_TRUE(QualitySettings::load(sourceContentDir() / "quality.json", error)) << error;
        QualitySettings::setQualityLevel(2);
        ASSERT_TRUE(engine().loadSceneNow("menu", error)) << error;
    }
    void TearDown() override {
        HouseAdNetwork::get().reset();
        Dates::setClock({});
        WindowedGame::TearDown();
    }
    // Draws a few frames and keeps the picture (and a copy in BD_SHOT_DIR when it is set).
    void shot(const std::string& name, int frames = 3) {
        // The frames come first: what a test has just done reaches the picture only once the
        // engine has drawn it.
        engine().runFrames(frames);
        px_ = render->readPixels(w_, h_);
        if (const char* dir = std::getenv("BD_SHOT_DIR")) {
            std::string error;
            render->writeScreenshot(std::filesystem::path(dir) / (name + ".png"), error);
        }
    }
    // Four bytes a pixel, row after row: in a picture 540 wide, (10, 2) starts at byte (2 * 540 +
    // 10) * 4 = 4360. The point must lie inside the picture, since nothing here checks it.
    Rgb at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return {px_[i], px_[i + 1], px_[i + 2]};
    }
    // Pixels outside the picture are skipped, so a rectangle may hang over its edge. The result is
    // a plain number of pixels and grows with the window's size.
    int count(const Rect& r, const std::function<bool(Rgb)>& pick) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                if (x >= 0 && y >= 0 && x < w_ && y < h_ && pick(at(x, y))) ++n;
        return n;
    }
    // The mean of the three channels over the rectangle, from 0 to 255, or 0 for an empty one.
    // Unlike count it does not clip, so the rectangle must lie within the picture.
    double brightness(const Rect& r) const {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x, ++n) {
                const Rgb c = at(x, y);
                sum += (c.r + c.g + c.b) / 3.0;
            }
        return n ? sum / n : 0;
    }
    Rect rectOf(const std::string& path) { return UiRect::rectOf(*engine().find(path)); }
    void tap(const Rect& r) {
        // Rectangles measure y from the top, touches from the bottom: on a screen 960 high, a
        // button at y 100 and 40 high has its centre at 120 and is touched at 840.
        const Vec2 p(r.x + r.width / 2, Input::screenSize().y - (r.y + r.height / 2));
        InputInjector::touchDown(3, p);
        // A frame between press and release lets the game see the finger down before it lifts.
        engine().tick();
        InputInjector::touchUp(3, p);
        engine().runFrames(3);
    }

    std::vector<uint8_t> px_;
    int w_ = 0, h_ = 0;
};

bool ruby(Rgb c) { return c.r > 140 && c.g < 80 && c.b < 80; }
// Green must lead both other channels, not just be bright: (60, 100, 80) counts, while the greyer
// (90, 100, 80) does not.
bool collectedGreen(Rgb c) { return c.g > 70 && c.g > c.r + 25 && c.g > c.b + 15; }

const std::string kCells = "Menu/DailyGift/Panel/Box/Cells/";

TEST_F(GiftAndAdvertShotTest, GiftTakenWithATapShowsCollected) {
    shot("gift_ready");
    // The pixel counts below are absolute, so they hold only at this width.
    ASSERT_EQ(w_, 540);
    // Taken before the tap, so the last check can look at the place where the button was.
    const Rect take = rectOf(kCells + "Cell0/Take");
    const Rect cell0 = rectOf(kCells + "Cell0");
    EXPECT_GT(count(take, ruby), 600) << "day 1's take-gift button shows";
    EXPECT_LT(count(rectOf(kCells + "Cell1"), ruby), 50) << "day 2 cannot be taken yet";
    EXPECT_LT(count(cell0, collectedGreen), 100);

    tap(take);
    shot("gift_taken");
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 100);
    EXPECT_GT(count(cell0, collectedGreen), 5000) << "day 1 shows collected";
    EXPECT_LT(count(take, ruby), 50) << "its button is gone";
}

TEST_F(GiftAndAdvertShotTest, InterstitialCoversTheMenuUntilClosed) {
    // Runs a little past the load time, so that an interstitial is ready when it is asked for.
    engine().runSeconds(HouseAdNetwork::get().loadSeconds() + 0.2);
    const Rect top{0, 0, 540, 14};      // above the purse and the gift button: the street's sky
    shot("menu_before_advert");
    // The later checks are relative to this: from 200, the backdrop must bring it below 70, and
    // closing must return it to between 170 and 230.
    const double before = brightness(top);
    ASSERT_TRUE(AdsManagerState::instance);
    AdsManagerState::instance->ShowInterAd();
    shot("interstitial");
    EXPECT_TRUE(MobileAds::fullScreenShowing());
    EXPECT_LT(brightness(top), before * 0.35) << "the backdrop darkens the whole screen";
    const Rect picture = rectOf("HouseAds/Cover/Card/Picture");
    EXPECT_GT(picture.width, 200.0f);
    EXPECT_GT(brightness(picture), 40.0) << "the card's picture is drawn";

    tap(rectOf("HouseAds/Cover/Card/Close"));
    shot("interstitial_closed");
    EXPECT_FALSE(MobileAds::fullScreenShowing());
    EXPECT_NEAR(brightness(top), before, before * 0.15);
}

TEST_F(GiftAndAdvertShotTest, InterstitialAtDeathCoversTheLostRun) {
    // The gift panel may lie open over the menu; it is closed only if it is there.
    if (SceneObject* close = engine().find("Menu/DailyGift/Panel/Box/Close")) UiSystem::pressButton(*close);
    engine().runSeconds(HouseAdNetwork::get().loadSeconds() + 0.2);
    std::string error;
    ASSERT_TRUE(engine().loadSceneNow("game", error)) << error;
    engine().runSeconds(1.0);
    const Rect top{0, 0, 540, 60};
    shot("run_before_death", 2);
    const double before = brightness(top);
    // Looked up after the game scene has loaded, since the hero belongs to that scene.
    Controller* hero = firstComponent<Controller>();
    ASSERT_NE(hero, nullptr);
    // Called directly, so the run is lost at a chosen moment without steering the hero into
    // anything.
    hero->NoSaved();
    // Thirty frames in place of the usual three give the advert time to come up after the death.
    shot("interstitial_at_death", 30);
    EXPECT_TRUE(MobileAds::fullScreenShowing());
    EXPECT_TRUE(PauseMenuState::Pause);
    EXPECT_LT(brightness(top), before * 0.35) << "the lost run lies under the backdrop";
}

}  // namespace
