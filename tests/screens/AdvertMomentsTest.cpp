// The three moments the game asks for an interstitial, on the shipped scenes: the exit panel in
// the menu, the hero's death in the run, and the HUD's way back to the menu.
#include <string>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "ads/HouseAdNetwork.h"
#include "ads/MobileAds.h"
#include "core/RunState.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "screens/AdsManager.h"
#include "screens/MainMenu.h"
#include "screens/PauseMenu.h"
#include "ui/UiSystem.h"

namespace {

class AdvertMomentsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The three moments, each with an interstitial loaded: no pacing here (AdPacingTest and
        // AdvertPacingTest have it).
        unpacedAdverts();
    }
    void waitForLoads() { engine().runSeconds(HouseAdNetwork::get().loadSeconds() + 0.1); }
    void closeAdvert() {
        ASSERT_TRUE(UiSystem::pressButton(*engine().find("HouseAds/Cover/Card/Close")));
        engine().runFrames(2);
    }
    int opened(const LogCapture& log) const { return log.count("HandleAdOpened event received"); }
};

TEST_F(AdvertMomentsTest, ExitPanelDeathAndTheWayBackEachShowOne) {
    LogCapture log;
    loadScene("menu");
    engine().tick();
    auto* menu = firstComponent<MainMenu>();
    ASSERT_NE(menu, nullptr);
    // Opened before any advert has loaded: nothing shows, and nothing breaks.
    menu->QuitGame();
    engine().tick();
    EXPECT_FALSE(MobileAds::fullScreenShowing());
    menu->GoBack();
    waitForLoads();

    menu->QuitGame();
    engine().tick();
    EXPECT_TRUE(MobileAds::fullScreenShowing()) << "the exit panel";
    EXPECT_EQ(opened(log), 1);
    closeAdvert();
    menu->GoBack();
    waitForLoads();

    std::string error;
    ASSERT_TRUE(engine().loadSceneNow("game", error)) << error;
    engine().runFrames(30);
    ASSERT_TRUE(AdsManagerState::instance) << "the manager came along from the menu";
    auto* hero = firstComponent<Controller>();
    ASSERT_NE(hero, nullptr);
    hero->NoSaved();  // the revive offer declined: the run is lost
    engine().tick();
    EXPECT_TRUE(MobileAds::fullScreenShowing()) << "the death";
    EXPECT_EQ(opened(log), 2);
    EXPECT_EQ(log.count("Ads Shows"), 1);
    engine().runSeconds(3.0);
    EXPECT_TRUE(PauseMenuState::Pause);
    closeAdvert();
    EXPECT_TRUE(PauseMenuState::Pause) << "a lost run stays paused";
    waitForLoads();

    auto* hud = firstComponent<PauseMenu>();
    ASSERT_NE(hud, nullptr);
    hud->MainMenu();
    engine().runFrames(3);
    EXPECT_TRUE(MobileAds::fullScreenShowing()) << "the way back to the menu";
    EXPECT_EQ(opened(log), 3);
    // Asked again at once: the next one is still loading, so nothing more shows.
    AdsManagerState::instance->ShowInterAd();
    EXPECT_EQ(opened(log), 3);
    closeAdvert();
    EXPECT_EQ(engine().scene().name(), "menu");
}

}  // namespace
