/*
 * Checks how an AdsManager component reacts to a banner, an interstitial and a rewarded video
 * served by the in-house advert network. A test loads a small JSON scene holding the manager, runs
 * the engine until the loads have finished, then calls the manager or presses buttons on the
 * advert objects. Results are read from captured log lines, cumulative load counts, and the shared
 * pause and run state. The manager is reached through a process-wide instance, so startManager has
 * to come before ads().
 */
#include <string>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "ads/HouseAdNetwork.h"
#include "ads/MobileAds.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "screens/AdsManager.h"
#include "ui/UiSystem.h"

namespace {

// Only the interstitial's id can be changed, so a test can make that one advert fail while the
// banner and rewarded video keep working ids.
std::string managerScene(const std::string& interstitialUnit = "house-interstitial") {
    return R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager", "appId": "bazaar-dash-house",
        "androidBannerId": "house-banner-bottom", "androidInterstitialId": ")" +
           interstitialUnit + R"(", "androidRewardedId": "house-rewarded",
        "IOSBannerId": "unused", "IOSInterstitialId": "unused", "IOSRewardedId": "unused"}]}]})";
}

class AdsManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // These tests follow the adverts' life, one interstitial after another: no pacing
        // (AdPacingTest has it).
        unpacedAdverts();
    }
    // Dereferences the shared instance without a check, so call it only after startManager.
    AdsManager& ads() { return *AdsManagerState::instance; }
    void startManager(const std::string& unit = "house-interstitial") {
        loadSceneText(managerScene(unit), "ads scene");
        engine().tick();
        // Runs just past the network's own load time, so the first loads have finished, or failed,
        // before the test goes on.
        engine().runSeconds(HouseAdNetwork::get().loadSeconds() + 0.1);
    }
    // Needs a full-screen advert whose card is up. Closed events, the released pause and follow-up
    // loads are checked after these two ticks.
    void closeCard() {
        ASSERT_TRUE(UiSystem::pressButton(*engine().find("HouseAds/Cover/Card/Close")));
        engine().tick();
        engine().tick();
    }
};

TEST_F(AdsManagerTest, SceneStartLoadsAllThreeAndLogsEachEvent) {
    LogCapture log;
    startManager();
    ASSERT_TRUE(AdsManagerState::instance);
    EXPECT_EQ(log.count("HandleAdLoaded event received"), 2);  // banner and interstitial
    EXPECT_EQ(log.count("HandleRewardBasedVideoLoaded event received"), 1);
    EXPECT_TRUE(ads().IsInterstitialLoaded());
    EXPECT_TRUE(ads().IsRewardedVideoLoaded());
    EXPECT_EQ(ads().rewardedId, "house-rewarded");
    EXPECT_TRUE(ads().bannerView->visible());
    EXPECT_EQ(ads().bannerView->position(), AdPosition::Bottom);
    EXPECT_TRUE(ads().object().keepOnSceneChange());
}

TEST_F(AdsManagerTest, ShowInterAdShowsAsksForTheNextAndHoldsThePause) {
    startManager();
    // Captured after the start, so the first round of load lines is not counted.
    LogCapture log;
    ads().ShowInterAd();
    EXPECT_TRUE(MobileAds::fullScreenShowing());
    EXPECT_TRUE(PauseMenuState::Pause) << "held from the moment it shows";
    // The count is cumulative: 1 from the start, 2 after showing, 3 after closing.
    EXPECT_EQ(ads().interstitial->loadRequests(), 2) << "one new load right after showing";
    engine().runSeconds(1.0);
    EXPECT_TRUE(PauseMenuState::Pause);
    EXPECT_EQ(log.count("HandleAdOpened event received"), 1);
    closeCard();
    EXPECT_EQ(log.count("HandleAdClosed event received"), 1);
    EXPECT_EQ(ads().interstitial->loadRequests(), 3) << "exactly one more from the closed event";
    EXPECT_FALSE(MobileAds::fullScreenShowing());
    EXPECT_FALSE(PauseMenuState::Pause) << "the pause it took is handed back";
}

TEST_F(AdsManagerTest, AdvertAtDeathLeavesTheRunPaused) {
    startManager();
    // Set before the advert shows: with the hero dead, closing the card must not release the
    // pause, unlike in the test above.
    ControllerState::die = true;
    ads().ShowInterAd();
    engine().tick();
    closeCard();
    EXPECT_TRUE(PauseMenuState::Pause);
}

TEST_F(AdsManagerTest, NothingLoadedShowsNothingAndAsksForNothing) {
    LogCapture log;
    startManager("no-such-unit");
    EXPECT_EQ(log.count("HandleFailedToReceiveAd event received with message: no advert unit 'no-such-unit'"), 1);
    // Baseline taken after the failed load, so any request made by the two show calls would raise
    // it.
    const int loads = ads().interstitial->loadRequests();
    ads().ShowInterAd();
    ads().ShowInterAd();
    engine().runSeconds(1.0);
    EXPECT_FALSE(MobileAds::fullScreenShowing());
    EXPECT_EQ(ads().interstitial->loadRequests(), loads);
    EXPECT_EQ(log.count("HandleFailedToReceiveAd"), 1) << "a failed load is not retried";
    EXPECT_FALSE(PauseMenuState::Pause);
}

TEST_F(AdsManagerTest, RewardedVideoLogsItsLinesAndGrantsNothing) {
    SPrefs::SetInt(SaveKeys::acoin, 40);
    startManager();
    LogCapture log;
    ads().ShowRewardedVideo();
    EXPECT_EQ(RewardBasedVideoAd::instance().loadRequests(), 2);
    engine().runSeconds(HouseAdNetwork::get().rewardSeconds() + 0.5);
    closeCard();
    // The whole log is compared in order. The Loaded line belongs to the load requested on
    // showing, which finishes before the reward is due; the load requested on closing has not
    // finished yet, so it adds no second line.
    const std::vector<std::string> want{"HandleRewardBasedVideoOpened event received",
                                        "HandleRewardBasedVideoStarted event received",
                                        "HandleRewardBasedVideoLoaded event received",
                                        "HandleRewardBasedVideoRewarded event received for 10 coins",
                                        "HandleRewardBasedVideoClosed event received"};
    EXPECT_EQ(log.lines(), want);
    EXPECT_EQ(RewardBasedVideoAd::instance().loadRequests(), 3);
    // The event names 10 coins, yet the saved balance stays 40 rather than becoming 50, and the
    // run's count stays 0.
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 40);
    EXPECT_EQ(ControllerState::coinCount, 0);
}

TEST_F(AdsManagerTest, BannersClosedEventAsksForAnInterstitial) {
    startManager();
    LogCapture log;
    const int loads = ads().interstitial->loadRequests();
    ASSERT_TRUE(UiSystem::pressButton(*engine().find("HouseAds/Banner")));
    engine().tick();
    EXPECT_TRUE(MobileAds::fullScreenShowing());
    closeCard();
    EXPECT_EQ(log.count("HandleAdOpened event received"), 1);
    EXPECT_EQ(log.count("HandleAdClosed event received"), 1);
    // The banner shares its opened and closed log lines with the interstitial, and its closing
    // also requests an interstitial load, here from 1 to 2.
    EXPECT_EQ(ads().interstitial->loadRequests(), loads + 1);
}

TEST_F(AdsManagerTest, BannerOperationsReachTheBanner) {
    startManager();
    ads().HideBannerAd();
    EXPECT_FALSE(ads().bannerView->visible());
    ads().ShowBannerAd();
    // The view's own flag is checked at once, but the banner's scene object is checked after a
    // tick.
    engine().tick();
    EXPECT_TRUE(engine().find("HouseAds/Banner")->activeSelf());
    ads().DestroyBannerAd();
    EXPECT_FALSE(ads().bannerView->visible());
    engine().tick();
    EXPECT_FALSE(engine().find("HouseAds/Banner")->activeSelf());
}

TEST_F(AdsManagerTest, OneManagerForTheWholeProcess) {
    startManager();
    AdsManager* first = &ads();
    LogCapture log;
    // The menu loaded again brings a second manager; the first one stays.
    loadSceneText(managerScene(), "ads scene again");
    engine().runSeconds(1.0);
    EXPECT_EQ(&ads(), first);
    // The capture began after the first manager's loads, so a zero here shows the second one
    // loaded no banner or interstitial.
    EXPECT_EQ(log.count("HandleAdLoaded event received"), 0);
    int managers = 0;
    for (const auto& o : engine().scene().roots())
        if (o->getComponent<AdsManager>()) ++managers;
    EXPECT_EQ(managers, 1);
}

}  // namespace
