// A player's whole session in the real window, on the shipped content: launch, the day's gift,
// a run, its pause, back to the menu, the sound settings (the volume and the mute work there
// and hold across a relaunch), a run lost to a crash and run again with one advert for the
// crash, the shop, and quitting. BD_SHOT_DIR=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <string>

#include "MenuWindow.h"
#include "ads/HouseAdNetwork.h"
#include "ads/MobileAds.h"
#include "app/Engine.h"
#include "audio/AudioListener.h"
#include "core/ComfortSettings.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "core/SaveSystem.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "prefs/PrefStore.h"
#include "scene/SceneObject.h"
#include "shop/CharBuy.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

namespace {

constexpr const char* kBox = "Menu/SettingMenu/Box/";

class WholeSessionTest : public MenuWindow {
protected:
    std::string label(const std::string& path) { return object(path).getComponent<Text>()->text; }
    bool shown(const std::string& path) {
        SceneObject* o = engine().find(path);
        return o && o->activeInHierarchy();
    }
    // One frame as a player lives it: an advert that comes up over the screen is counted and
    // closed with its X.
    void step() {
        frames(1);
        const bool up = MobileAds::fullScreenShowing();
        if (up && !covered_) ++adverts;
        covered_ = up;
        if (up && shown("HouseAds/Cover/Card/Close")) tap("HouseAds/Cover/Card/Close");
    }
    template <class F>
    bool until(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // A finger down on the volume slider at a fraction of its length, then up.
    void slideVolumeTo(float fraction) {
        const Rect r = UiRect::rectOf(object(std::string(kBox) + "Volume"));
        const Vec2 at(r.x + r.width * fraction, Input::screenSize().y - (r.y + r.height / 2));
        InputInjector::touchDown(8, at);
        frames(1);
        InputInjector::touchUp(8, at);
        frames(2);
    }
    // The game closes and starts again on the same saves: a new store read from its file, the
    // run state and the listener as at program start, the menu loaded afresh.
    void relaunch() {
        engine().loadScene("menu");  // the old scene goes as the process would take it
        frames(1);
        PrefStore::close();
        resetRunState();
        AudioListener::reset();
        std::string error;
        ASSERT_TRUE(SaveSystem::start(saves.path(), EngineFixture::sourceContentDir(), error)) << error;
        loadScene("menu");
        frames(2);
    }
    // The pause button; a run that lost the focus to another window on the display is paused
    // already.
    void pauseRun() {
        if (!shown("HUD/PausePanel")) tap("HUD/TopBar/PauseButton");
    }
    int adverts = 0;

private:
    bool covered_ = false;
};

TEST_F(WholeSessionTest, LaunchGiftRunPauseMenuSettingsCrashRunAgainShopQuit) {
    // No pacing: the crash brings the advert counted below (one, not one more), a minute after
    // the way back from the first run brought one.
    HouseAdNetwork::get().holdPacing({0.0f, 0});
    // Launch, and a first launch's gift: 100 coins taken with a tap.
    loadScene("menu");
    ASSERT_TRUE(until([&] { return shown("Menu/DailyGift/Panel/Box/Cells/Cell0/Take"); }, 1200)) << "no gift on a first launch";
    tap("Menu/DailyGift/Panel/Box/Cells/Cell0/Take");
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 100);
    if (shown("Menu/DailyGift/Panel")) tap("Menu/DailyGift/Panel/Box/Close");
    until([&] { return label("Menu/Purse/Value") == "100"; }, 10);
    EXPECT_EQ(label("Menu/Purse/Value"), "100");
    shot("session-1-menu");

    // A run, heard; its pause is silent.
    tap("Menu/mMenu/Play");
    waitForScene("game");
    until([] { return false; }, 60);
    if (shown("HUD/PausePanel")) tap("HUD/PausePanel/Box/Resume");  // another window took the focus
    EXPECT_FALSE(AudioListener::pause());
    pauseRun();
    EXPECT_TRUE(PauseMenuState::Pause);
    EXPECT_TRUE(AudioListener::pause());
    shot("session-2-pause");

    // Back to the menu through the pause panel: the menu is heard again.
    tap("HUD/PausePanel/Box/Menu");
    waitForScene("menu");
    until([] { return false; }, 5);
    closeGiftPanel();
    EXPECT_FALSE(AudioListener::pause()) << "the menu after a run is silent";

    // The sound settings: the volume slider and the mute, shown, applied and stored.
    tap("Menu/mMenu/Settings");
    slideVolumeTo(0.4f);
    EXPECT_EQ(label(std::string(kBox) + "Percent"), "40%");
    frames(1);
    EXPECT_NEAR(AudioListener::volume(), 0.4f, 0.01f);
    EXPECT_NEAR(SPrefs::GetFloat(SaveKeys::volum), 0.4f, 0.01f);
    tap(std::string(kBox) + "Mute");
    EXPECT_EQ(label(std::string(kBox) + "Mute/Caption"), "OFF");
    EXPECT_TRUE(AudioListener::pause());
    // "Reduce flashing" is on until the player turns it off.
    EXPECT_EQ(label(std::string(kBox) + "Flashing/Caption"), "ON");
    tap(std::string(kBox) + "Flashing");
    EXPECT_EQ(label(std::string(kBox) + "Flashing/Caption"), "OFF");
    EXPECT_FALSE(ComfortSettings::reduceFlashing());
    shot("session-3-settings");
    tap(std::string(kBox) + "Back");  // the menu's back button saves the store

    // A relaunch keeps both: muted at 40 %; the sound comes back on at that volume.
    relaunch();
    closeGiftPanel();
    EXPECT_TRUE(audioMState::muted);
    EXPECT_TRUE(AudioListener::pause());
    tap("Menu/mMenu/Settings");
    EXPECT_EQ(label(std::string(kBox) + "Mute/Caption"), "OFF");
    EXPECT_EQ(label(std::string(kBox) + "Percent"), "40%");
    EXPECT_EQ(label(std::string(kBox) + "Flashing/Caption"), "OFF");
    tap(std::string(kBox) + "Flashing");
    EXPECT_TRUE(ComfortSettings::reduceFlashing());
    tap(std::string(kBox) + "Mute");
    frames(1);
    EXPECT_EQ(label(std::string(kBox) + "Mute/Caption"), "ON");
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_NEAR(AudioListener::volume(), 0.4f, 0.01f);
    tap(std::string(kBox) + "Back");

    // A run lost to a crash: the hero, left alone, runs into the first obstacle in his lane.
    const int purse = SPrefs::GetInt(SaveKeys::acoin);
    tap("Menu/mMenu/Play");
    waitForScene("game");
    adverts = 0;
    const bool over = until(
        [&] {
            if (shown("HUD/PausePanel")) tap("HUD/PausePanel/Box/Resume");
            return shown("ResultsPanel") && !MobileAds::fullScreenShowing();
        },
        60 * 90);
    ASSERT_TRUE(over) << "no results after 90 s; distance " << GenerationState::Distance;
    const int coins = ControllerState::coinCount;
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), purse + coins);
    shot("session-4-results");

    // Run again: the next run starts, and the crash brought one advert, not one more.
    tap("ResultsPanel/Shade/Box/Restart");
    waitForScene("game");
    until([] { return false; }, 60);
    EXPECT_EQ(adverts, 1) << "adverts for one crash";
    EXPECT_FALSE(ControllerState::die);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), purse + coins) << "the crash was banked once";
    shot("session-5-run-again");

    // The shop: the coloured cap (3 coins) bought.
    pauseRun();
    tap("HUD/PausePanel/Box/Menu");
    waitForScene("menu");
    until([] { return false; }, 5);
    closeGiftPanel();
    const int before = SPrefs::GetInt(SaveKeys::acoin);
    tap("Menu/mMenu/Shop");
    CharBuy& shop = *object("Shop").getComponent<CharBuy>();
    for (int taps = 0; taps < 6 && shop.itemNumer < 6; ++taps) tap("Menu/ShopMenu/Box/Steps/Right");
    ASSERT_EQ(shop.itemNumer, 6);
    tap("Menu/ShopMenu/Box/WardrobeTab/BuyButton");
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::cap), 3);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), before - 3);
    shot("session-6-shop");
    tap("Menu/ShopMenu/Box/Back");

    // Quit through the exit panel (its interstitial closed first, as a player would).
    tap("Menu/mMenu/Exit");
    until([] { return false; }, 5);
    ASSERT_TRUE(shown("Menu/ExitMenu/Box/Yes"));
    tap("Menu/ExitMenu/Box/Yes");
    EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
