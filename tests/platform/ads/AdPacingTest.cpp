// The house network's interstitials, paced as players accept them: none for the session's
// first deaths, none within the pause after the last one shown; the rewarded video is always
// there when it has loaded.
#include <string>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "ads/HouseAdNetwork.h"
#include "ads/InterstitialAd.h"
#include "ads/MobileAds.h"
#include "ads/RewardBasedVideoAd.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "input/Input.h"

namespace {

constexpr const char* kApp = "bazaar-dash-house";

class AdPacingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerUiTypes();
        registerAdsTypes();
        Input::reset();
        installInput(engine(), AppOptions{});
        installUi(engine(), AppOptions{});
        HouseAdNetwork::get().reset();
        engine().setFixedFrameTime(0.25f);  // the pause is two minutes of frames
    }
    void TearDown() override {
        HouseAdNetwork::get().reset();
        Input::reset();
        EngineFixture::TearDown();
    }
    void waitForLoads() { engine().runSeconds(HouseAdNetwork::get().loadSeconds() + 0.3); }
};

// One session, step by step, on the shipped ads.json (a pause of 120 s, two deaths).
TEST_F(AdPacingTest, FirstDeathsAndThePauseHoldTheInterstitialAndNeverTheRewardedVideo) {
    MobileAds::initialize(kApp);
    EXPECT_EQ(HouseAdNetwork::get().pacing().pauseSeconds, 120.0f);
    EXPECT_EQ(HouseAdNetwork::get().pacing().firstDeaths, 2);
    InterstitialAd inter("house-interstitial");
    RewardBasedVideoAd& video = RewardBasedVideoAd::instance();
    inter.loadAd(AdRequest::empty());
    video.loadAd(AdRequest::empty(), "house-rewarded");
    waitForLoads();

    // Frame time since the interstitial shown last, in whole frames of 0.25 s.
    double since = 0;
    const auto runFor = [&](double seconds) {
        const int frames = static_cast<int>(seconds / 0.25 + 0.5);
        engine().runFrames(frames);
        since += frames * 0.25;
    };
    // Each ask is one of the three moments: a death (the game tells of it after asking), the
    // way back to the menu or the exit panel.
    struct Step {
        const char* what;
        bool death;
        double at;     // seconds since the last interstitial shown at the ask (after the first)
        bool offered;  // an interstitial is offered, and shows
    };
    const Step steps[] = {
        {"the exit panel at the session's start", false, 0, false},
        {"the first death", true, 0, false},
        {"the way back after it", false, 0, false},
        {"the second death", true, 0, false},
        {"the way back after the second death", false, 0, true},
        {"the exit panel just after the one shown", false, 5, false},
        {"a third death a minute after it", true, 60, false},
        {"half a second within the pause", false, 119.5, false},
        {"the pause over", false, 120, true},
        {"a death within the new pause", true, 30, false},
    };
    bool shownOnce = false;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (shownOnce) runFor(s.at - since);
        EXPECT_EQ(inter.isLoaded(), s.offered);
        inter.show();
        EXPECT_EQ(MobileAds::fullScreenShowing(), s.offered) << "\"not loaded\" shows nothing";
        if (s.death) HouseAdNetwork::get().noteDeath();
        if (MobileAds::fullScreenShowing()) {
            shownOnce = true;
            since = 0;
            HouseAdNetwork::get().closeCover();
            inter.loadAd(AdRequest::empty());
            runFor(0.5);
        }
        // The rewarded video is offered whenever it is asked for.
        ASSERT_TRUE(video.isLoaded());
        video.show();
        EXPECT_TRUE(MobileAds::fullScreenShowing()) << "the rewarded video";
        HouseAdNetwork::get().closeCover();
        video.loadAd(AdRequest::empty(), "house-rewarded");
        runFor(0.5);
    }
}

// ads.json sets the pacing; the session it counts outlives a later initialisation (the menu
// starts its manager anew after every run).
TEST_F(AdPacingTest, TheContentSetsThePacingAndTheSessionOutlivesANewStart) {
    TempDir content;
    content.write("ads/ads.json", R"({"appIds": ["bazaar-dash-house"], "reward": {"type": "coins", "amount": 1},
        "units": {"house-interstitial": "interstitial"}, "interstitialPauseSeconds": 10, "deathsBeforeInterstitials": 1,
        "cards": [{"title": "A", "kinds": ["interstitial"]}]})");
    useContentDir(content.path());
    MobileAds::initialize(kApp);
    EXPECT_EQ(HouseAdNetwork::get().pacing().pauseSeconds, 10.0f);
    InterstitialAd inter("house-interstitial");
    inter.loadAd(AdRequest::empty());
    waitForLoads();
    EXPECT_FALSE(inter.isLoaded()) << "before the first death";
    HouseAdNetwork::get().noteDeath();
    MobileAds::initialize(kApp);
    EXPECT_TRUE(inter.isLoaded()) << "the death told before the new start counts";
    inter.show();
    HouseAdNetwork::get().closeCover();
    inter.loadAd(AdRequest::empty());
    waitForLoads();
    MobileAds::initialize(kApp);
    EXPECT_FALSE(inter.isLoaded()) << "the pause goes on through a new start";
    engine().runSeconds(10.0);
    EXPECT_TRUE(inter.isLoaded());
}

}  // namespace
