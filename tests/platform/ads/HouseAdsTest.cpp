/*
 * Exercises the house advert network through its interstitial, banner and rewarded video classes
 * on a headless engine, following each advert from load to show to close. A load is asked for,
 * frames are run until its time has passed, and the result arrives as an event; show then puts up
 * a view under the HouseAds object, which the tests look at and press. The network and the input
 * state are shared by the whole process, so the fixture resets both around each test. Tests that
 * supply their own ads.json point the content directory at it before initialising, since its
 * faults are reported during that call.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "ads/BannerView.h"
#include "ads/HouseAdNetwork.h"
#include "ads/InterstitialAd.h"
#include "ads/MobileAds.h"
#include "ads/RewardBasedVideoAd.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "log/Log.h"
#include "ui/Text.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

namespace {

// The application identifier the adverts are initialised with. It has to be listed under appIds in
// ads.json: with an unlisted one every load fails with "is not known", as the table of failing
// loads below shows.
constexpr const char* kApp = "bazaar-dash-house";

// The shipped ads.json, a headless engine with input and the canvas, and a record of events.
class HouseAdsTest : public EngineFixture {
protected:
    // The base comes first because it provides the engine that the modules are installed into. The
    // UI types are registered here so that scene text in a test can name components such as
    // Canvas, UiRect and Button.
    void SetUp() override {
        EngineFixture::SetUp();
        registerUiTypes();
        registerAdsTypes();
        Input::reset();
        installInput(engine(), AppOptions{});
        installUi(engine(), AppOptions{});
        HouseAdNetwork::get().reset();
        // These tests follow the adverts' life, one interstitial after another: no pacing
        // (AdPacingTest has it).
        HouseAdNetwork::get().holdPacing({0.0f, 0});
    }
    // Undoes the process-wide state in the network and the input before the engine goes, so the
    // next test does not inherit a loaded advert, an open cover or a finger still down.
    void TearDown() override {
        HouseAdNetwork::get().reset();
        Input::reset();
        EngineFixture::TearDown();
    }
    // Subscribes to the advert's five common events and writes each as "<who> <what>" into one
    // list, so a test can compare order, count and absence in a single check. The name is captured
    // by value because the handlers run long after this call returns; started and rewarded belong
    // to the video alone and are subscribed in its own test.
    void record(HouseAd& ad, const std::string& who) {
        ad.onAdLoaded += [this, who] { events.push_back(who + " loaded"); };
        ad.onAdFailedToLoad += [this, who](const AdFailedToLoadEventArgs& e) { events.push_back(who + " failed: " + e.message); };
        ad.onAdOpening += [this, who] { events.push_back(who + " opening"); };
        ad.onAdClosed += [this, who] { events.push_back(who + " closed"); };
        ad.onAdLeavingApplication += [this, who] { events.push_back(who + " leaving"); };
    }
    SceneObject* view(const std::string& path) { return engine().find("HouseAds/" + path); }
    // A view that does not exist counts as not shown, so a false result does not tell a missing
    // object from an inactive one. The whole chain of parents must be active too: a card's picture
    // is not shown while the cover is down.
    bool shown(const std::string& path) {
        SceneObject* o = view(path);
        return o && o->activeInHierarchy();
    }
    // Runs 0.05 s beyond the configured load time, so rounding to whole frames cannot leave a load
    // one frame short.
    void waitForLoads() { engine().runSeconds(HouseAdNetwork::get().loadSeconds() + 0.05); }
    // A finger down and up at a point given in pixels from the top-left.
    void tap(float x, float yFromTop) {
        // Touches are measured from the bottom of the screen, while the tests and UiRect::rectOf
        // count from the top. On a screen 960 high, 900 from the top becomes 60 from the bottom.
        const float y = Input::screenSize().y - yFromTop;
        InputInjector::touchDown(7, Vec2(x, y));
        // Press and release fall in separate frames, so the input sees a finger held and then
        // lifted; the last tick gives the click's effects one more frame before the caller looks.
        engine().tick();
        InputInjector::touchUp(7, Vec2(x, y));
        engine().tick();
        engine().tick();
    }
    // Everything the handlers from record have written, oldest first. Adverts recorded in the same
    // test share it, which is why each entry begins with a name.
    std::vector<std::string> events;
};

TEST_F(HouseAdsTest, InterstitialLoadsAfterAShortTimeShowsOnceAndClosesOnTheButton) {
    MobileAds::initialize(kApp);
    InterstitialAd ad("house-interstitial");
    record(ad, "inter");
    ad.show();  // nothing loaded: nothing happens
    EXPECT_TRUE(events.empty());
    ad.loadAd(AdRequest::empty());
    // One frame is far less than the load time, so the advert must still be loading here and must
    // not have told of anything.
    engine().tick();
    EXPECT_FALSE(ad.isLoaded());
    EXPECT_TRUE(events.empty());
    waitForLoads();
    EXPECT_TRUE(ad.isLoaded());
    EXPECT_EQ(events, std::vector<std::string>{"inter loaded"});

    ad.show();
    engine().tick();
    EXPECT_TRUE(MobileAds::fullScreenShowing());
    EXPECT_FALSE(ad.isLoaded());  // used up
    EXPECT_TRUE(shown("Cover"));
    EXPECT_TRUE(shown("Cover/Card/Picture"));
    EXPECT_FALSE(shown("Cover/Card/Countdown"));
    ad.show();  // already on the screen and nothing loaded: no second opening
    // Presses the button directly, without a touch, so this test does not depend on where the
    // button lies; the touch path is covered by the next test.
    ASSERT_TRUE(UiSystem::pressButton(*view("Cover/Card/Close")));
    engine().tick();
    EXPECT_FALSE(MobileAds::fullScreenShowing());
    EXPECT_FALSE(shown("Cover"));
    // The full list also proves the two extra shows raised nothing: a second opening would add an
    // entry.
    EXPECT_EQ(events, (std::vector<std::string>{"inter loaded", "inter opening", "inter closed"}));
    // Neither showing nor closing asks for another load; the caller has to do that.
    EXPECT_EQ(ad.loadRequests(), 1);
}

TEST_F(HouseAdsTest, CoverTakesTouchesMeantForTheGameBeneath) {
    // The game's own full-screen button hides the marker when it is pressed.
    loadSceneText(R"({"objects": [
        {"name": "Marker"},
        {"name": "Ui", "components": [{"type": "Canvas"}], "children": [
            {"name": "Whole", "components": [
                {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Image"},
                {"type": "Button", "hide": ["Marker"]}]}]}]})");
    // A control tap at the very point used later. Without it, a marker left alone under the cover
    // could just mean the tap never hit the button.
    tap(270, 900);
    ASSERT_FALSE(engine().find("Marker")->activeSelf()) << "the game's button works without a cover";
    engine().find("Marker")->setActive(true);
    MobileAds::initialize(kApp);
    InterstitialAd ad("house-interstitial");
    record(ad, "inter");
    ad.loadAd(AdRequest::empty());
    waitForLoads();
    ad.show();
    engine().tick();
    // A tap in the middle of the card's lower part lands on the cover, not on what lies
    // beneath it, and does not close it either.
    tap(270, 900);
    EXPECT_TRUE(MobileAds::fullScreenShowing());
    EXPECT_TRUE(engine().find("Marker")->activeSelf()) << "the tap went through the cover";
    // The rectangles have y growing downwards, so a small y is near the top: the close button must
    // start right of the card's middle and within its upper quarter.
    const Rect close = UiRect::rectOf(*view("Cover/Card/Close"));
    const Rect card = UiRect::rectOf(*view("Cover/Card"));
    EXPECT_GT(close.x, card.x + card.width / 2) << "at the card's top-right corner";
    EXPECT_LT(close.y, card.y + card.height / 4);
    tap(close.x + close.width / 2, close.y + close.height / 2);
    EXPECT_FALSE(MobileAds::fullScreenShowing());
    EXPECT_EQ(events.back(), "inter closed");
}

TEST_F(HouseAdsTest, LoadsThatCannotBeServedFailWithAMessage) {
    struct Case {
        const char* app;  // null: not initialised
        const char* unit;
        const char* message;
    } cases[] = {
        {nullptr, "house-interstitial", "not initialised"},
        {"someone-else", "house-interstitial", "application 'someone-else' is not known"},
        {kApp, "ca-app-pub-000/111", "no advert unit 'ca-app-pub-000/111'"},
        {kApp, "", "no advert unit ''"},
        {kApp, "house-banner-bottom", "serves banner adverts, not interstitial ones"},
    };
    // The reset forgets the previous case's initialisation. The event list is cleared too, as each
    // case expects exactly one entry of its own.
    for (const auto& c : cases) {
        HouseAdNetwork::get().reset();
        events.clear();
        if (c.app) MobileAds::initialize(c.app);
        InterstitialAd ad(c.unit);
        record(ad, "inter");
        ad.loadAd(AdRequest::empty());
        EXPECT_TRUE(events.empty()) << "a load ends on the main loop, not inside loadAd";
        waitForLoads();
        ASSERT_EQ(events.size(), 1u) << c.unit;
        // The entry reads "inter failed: " followed by the message, so the expected words are
        // searched for within it instead of compared whole.
        EXPECT_NE(events[0].find(c.message), std::string::npos) << events[0];
        EXPECT_FALSE(ad.isLoaded());
        ad.show();
        EXPECT_FALSE(MobileAds::fullScreenShowing());
    }
}

TEST_F(HouseAdsTest, DamagedCardFileFailsEveryLoadWithItsReason) {
    TempDir content;
    // The text breaks off after "units", so the JSON itself cannot be parsed; the next test has
    // files that parse but hold wrong values.
    content.write("ads/ads.json", "{\"appIds\": [\"bazaar-dash-house\"], \"units\": ");
    useContentDir(content.path());
    // The capture has to be in place before initialize, which is when the file is read and the
    // fault logged. The failed load afterwards repeats the reason to the caller.
    LogCapture log;
    MobileAds::initialize(kApp);
    EXPECT_EQ(log.count("content/ads/ads.json does not load"), 1);
    InterstitialAd ad("house-interstitial");
    record(ad, "inter");
    ad.loadAd(AdRequest::empty());
    waitForLoads();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find("does not load"), std::string::npos) << events[0];
}

// A card file that is wrong says which field and what was expected there, in the game's words.
TEST_F(HouseAdsTest, CardFileFaultsNameTheFieldAndWhatWasExpected) {
    // The valid fields without the outer braces, so a case can add its one fault behind them.
    // Cases whose fault lies within these fields write out the whole object instead.
    const std::string good = R"("appIds": ["bazaar-dash-house"], "reward": {"type": "coins", "amount": 1},
        "units": {"house-interstitial": "interstitial"})";
    // Each pair is a file and the start of the complaint it must cause. List positions count from
    // 0: with a good first card and a title of 7 in the second, the path is cards[1].title.
    const std::pair<std::string, std::string> cases[] = {
        {"{" + good + "}", "cards: missing"},
        {R"({"appIds": ["bazaar-dash-house"], "units": {}, "cards": []})", "reward: missing"},
        {R"({"appIds": "bazaar-dash-house", "reward": {"type": "coins", "amount": 1}, "units": {}, "cards": []})",
         "appIds: expected a list of application identifiers"},
        {"{" + good + R"(, "cards": [{"title": "A", "kinds": ["banner"]}, {"title": 7, "kinds": []}]})",
         "cards[1].title: expected a text"},
        {"{" + good + R"(, "cards": [{"title": "A", "color": [1, 0, 0], "kinds": []}]})",
         "cards[0].color: expected 4 numbers from 0 to 1"},
        {"{" + good + R"(, "cards": [{"title": "A", "kinds": ["poster"]}]})",
         "cards[0].kinds[0]: expected banner, interstitial or rewarded"},
        {R"({"appIds": [], "reward": {"type": "coins", "amount": 1}, "units": {"u": "poster"}, "cards": []})",
         "units.u: expected banner, interstitial or rewarded"},
        {"{" + good + R"(, "loadSeconds": -1, "cards": []})", "loadSeconds: expected a number from 0 to 60"},
    };
    for (const auto& [text, says] : cases) {
        SCOPED_TRACE(text);
        TempDir content;
        content.write("ads/ads.json", text);
        useContentDir(content.path());
        LogCapture log;
        MobileAds::initialize(kApp);
        // One fault gives one line. The checks below also keep the JSON library's own exception
        // text out of it and its length under 300 characters.
        ASSERT_EQ(log.lines().size(), 1u) << testing::PrintToString(log.lines());
        const std::string& line = log.lines()[0];
        EXPECT_NE(line.find("content/ads/ads.json does not load: " + says), std::string::npos) << line;
        EXPECT_EQ(line.find("json.exception"), std::string::npos) << line;
        EXPECT_LT(line.size(), 300u) << line;
    }
}

TEST_F(HouseAdsTest, RewardedVideoCountsDownThenRewardsAndCloses) {
    MobileAds::initialize(kApp);
    RewardBasedVideoAd& video = RewardBasedVideoAd::instance();
    record(video, "video");
    std::vector<Reward> rewards;
    video.onAdStarted += [this] { events.push_back("video started"); };
    video.onAdRewarded += [&](const Reward& r) { rewards.push_back(r); };
    video.loadAd(AdRequest::empty(), "house-rewarded");
    waitForLoads();
    ASSERT_TRUE(video.isLoaded());
    video.show();
    engine().tick();
    EXPECT_TRUE(shown("Cover/Card/Countdown"));
    EXPECT_EQ(view("Cover/Card/Countdown")->getComponent<Text>()->text, "Reward in 5");
    // Stops half a second before the reward is due, when nothing may be paid; the 0.6 s that
    // follow end about 0.1 s after it.
    engine().runSeconds(HouseAdNetwork::get().rewardSeconds() - 0.5);
    EXPECT_TRUE(rewards.empty());
    engine().runSeconds(0.6);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].type, "coins");
    EXPECT_EQ(rewards[0].amount, 10.0);
    EXPECT_EQ(view("Cover/Card/Countdown")->getComponent<Text>()->text, "Reward earned");
    engine().runSeconds(2.0);
    EXPECT_EQ(rewards.size(), 1u) << "paid once";
    EXPECT_TRUE(MobileAds::fullScreenShowing()) << "stays until the player closes it";
    ASSERT_TRUE(UiSystem::pressButton(*view("Cover/Card/Close")));
    engine().tick();
    // The reward goes to its own list, so it is absent here; started comes after opening, and
    // closed only once the button is pressed.
    EXPECT_EQ(events, (std::vector<std::string>{"video loaded", "video opening", "video started", "video closed"}));
}

TEST_F(HouseAdsTest, RewardedVideoClosedEarlyPaysNothing) {
    MobileAds::initialize(kApp);
    RewardBasedVideoAd& video = RewardBasedVideoAd::instance();
    int rewards = 0;
    video.onAdRewarded += [&](const Reward&) { ++rewards; };
    video.loadAd(AdRequest::empty(), "house-rewarded");
    waitForLoads();
    video.show();
    engine().runSeconds(1.0);
    ASSERT_TRUE(UiSystem::pressButton(*view("Cover/Card/Close")));
    // Waits longer than a full countdown after the close, so a countdown still running without its
    // cover would be caught paying late.
    engine().runSeconds(HouseAdNetwork::get().rewardSeconds() + 1.0);
    EXPECT_EQ(rewards, 0);
}

TEST_F(HouseAdsTest, BannerShowsWhenLoadedHidesAndOpensItsCardOnATap) {
    MobileAds::initialize(kApp);
    BannerView banner("house-banner-bottom", AdSize::standard(), AdPosition::Bottom);
    record(banner, "banner");
    banner.loadAd(AdRequest::empty());
    engine().tick();
    EXPECT_FALSE(shown("Banner"));
    waitForLoads();
    EXPECT_TRUE(shown("Banner")) << "a loaded banner shows by itself";
    // Measured while the banner is up and used again for the tap below, after it has been hidden
    // and shown once more.
    const Rect r = UiRect::rectOf(*view("Banner"));
    // The rectangle's lower edge is y + height; on a canvas 960 high a margin of 4 puts it at 956.
    EXPECT_NEAR(r.y + r.height, 960.0f - 4.0f, 1.0f) << "sits at the bottom edge";
    EXPECT_NEAR(r.width, 320.0f, 1.0f);
    banner.hide();
    engine().tick();
    EXPECT_FALSE(shown("Banner"));
    banner.show();
    engine().tick();
    EXPECT_TRUE(shown("Banner"));

    tap(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_TRUE(MobileAds::fullScreenShowing());
    ASSERT_TRUE(UiSystem::pressButton(*view("Cover/Card/Close")));
    engine().tick();
    // Hiding and showing a banner raise no events; only the tap that opens its card and the
    // closing of that card do.
    EXPECT_EQ(events, (std::vector<std::string>{"banner loaded", "banner opening", "banner closed"}));
}

TEST_F(HouseAdsTest, DestroyedBannerLeavesTheScreenAndRaisesNothingMore) {
    MobileAds::initialize(kApp);
    BannerView banner("house-banner-bottom", AdSize::standard(), AdPosition::Top);
    record(banner, "banner");
    banner.hide();  // hidden before it is loaded: it stays down after the load
    banner.loadAd(AdRequest::empty());
    waitForLoads();
    EXPECT_FALSE(shown("Banner"));
    banner.show();
    engine().tick();
    EXPECT_TRUE(shown("Banner"));
    const Rect r = UiRect::rectOf(*view("Banner"));
    EXPECT_NEAR(r.y, 4.0f, 1.0f) << "sits at the top edge";
    // The banner is destroyed while this second load is still under way. The wait that follows
    // lasts past its end, so a late "loaded" would show up in the list.
    banner.loadAd(AdRequest::empty());
    banner.destroy();
    waitForLoads();
    EXPECT_FALSE(shown("Banner"));
    EXPECT_EQ(events, std::vector<std::string>{"banner loaded"});
    // A load asked of a destroyed banner is silent as well: neither loaded nor failed is added.
    banner.loadAd(AdRequest::empty());
    waitForLoads();
    EXPECT_EQ(events, std::vector<std::string>{"banner loaded"});
}

TEST_F(HouseAdsTest, ViewSurvivesSceneChangesAndLoadsGoOn) {
    MobileAds::initialize(kApp);
    InterstitialAd ad("house-interstitial");
    record(ad, "inter");
    ad.loadAd(AdRequest::empty());
    // The scene is replaced while the load is running, so both the network's view and the load's
    // clock have to outlast the old scene.
    loadSceneText(R"({"objects": [{"name": "Other"}]})", "other scene");
    waitForLoads();
    EXPECT_NE(view("Cover"), nullptr);
    EXPECT_TRUE(ad.isLoaded());
}

TEST_F(HouseAdsTest, CardsTakeTurns) {
    MobileAds::initialize(kApp);
    InterstitialAd ad("house-interstitial");
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
        ad.loadAd(AdRequest::empty());
        waitForLoads();
        ad.show();
        engine().tick();
        titles.push_back(view("Cover/Card/Title")->getComponent<Text>()->text);
        HouseAdNetwork::get().closeCover();
    }
    // Only neighbours are compared, so the first and third titles may be equal, as they would be
    // with two cards taking turns.
    EXPECT_NE(titles[0], titles[1]);
    EXPECT_NE(titles[1], titles[2]);
}

}  // namespace

namespace {

// Loads and the rewarded countdown run on frame time: the same seconds at any frame rate.
TEST_F(HouseAdsTest, LoadsAndCountdownTakeTheirSecondsAtAnyFrameRate) {
    // The slowest rate has frames of 0.05 s, so the 0.1 s margins used below are two frames wide
    // there and 24 at 240 frames a second.
    for (const float dt : {1.0f / 20, 1.0f / 30, 1.0f / 60, 1.0f / 144, 1.0f / 240}) {
        SCOPED_TRACE(dt);
        HouseAdNetwork::get().reset();
        engine().setFixedFrameTime(dt);
        MobileAds::initialize(kApp);
        RewardBasedVideoAd& video = RewardBasedVideoAd::instance();
        int rewards = 0;
        video.onAdRewarded += [&](const Reward&) { ++rewards; };
        video.loadAd(AdRequest::empty(), "house-rewarded");
        // Checks just short of the load time and then, 0.2 s later, just past it; the reward is
        // bracketed the same way further down.
        engine().runSeconds(HouseAdNetwork::get().loadSeconds() - 0.1);
        EXPECT_FALSE(video.isLoaded());
        engine().runSeconds(0.2);
        ASSERT_TRUE(video.isLoaded());
        video.show();
        engine().runSeconds(HouseAdNetwork::get().rewardSeconds() - 0.1);
        EXPECT_EQ(rewards, 0);
        engine().runSeconds(0.2);
        EXPECT_EQ(rewards, 1);
        HouseAdNetwork::get().closeCover();
    }
}

}  // namespace

namespace {

// A banner and an interstitial whose card's picture does not load, shown for 40 s of frames:
// one line about the picture, however long they show.
TEST_F(HouseAdsTest, APictureThatDoesNotLoadIsSaidOnceWhileItsCardShows) {
    TempDir content;
    content.write("ads/ads.json", R"({"appIds": ["bazaar-dash-house"], "loadSeconds": 0.1,
        "reward": {"type": "coins", "amount": 1},
        "units": {"house-banner-bottom": "banner", "house-interstitial": "interstitial"},
        "cards": [{"title": "Gone", "picture": "textures/gone.png", "kinds": ["banner", "interstitial"]}]})");
    useContentDir(content.path());
    LogCapture log;
    // The error count runs on from earlier, so the test compares the difference and not the total.
    const int errors = Log::errorCount();
    MobileAds::initialize(kApp);
    BannerView banner("house-banner-bottom", AdSize::standard(), AdPosition::Bottom);
    banner.loadAd(AdRequest::empty());
    InterstitialAd inter("house-interstitial");
    inter.loadAd(AdRequest::empty());
    waitForLoads();
    ASSERT_TRUE(shown("Banner"));
    inter.show();
    engine().runFrames(2400);
    EXPECT_TRUE(shown("Banner"));
    EXPECT_TRUE(shown("Cover"));
    // The views stay up without their picture: a missing file hides only the picture object, not
    // the banner or the card around it.
    EXPECT_FALSE(shown("Banner/Picture"));
    EXPECT_FALSE(shown("Cover/Card/Picture"));
    // Banner and interstitial use the same card, so this one line covers both views as well as all
    // 2400 frames.
    EXPECT_EQ(log.count("picture 'textures/gone.png'"), 1) << testing::PrintToString(log.lines());
    EXPECT_EQ(Log::errorCount() - errors, 1);
    EXPECT_LE(log.lines().size(), 3u) << testing::PrintToString(log.lines());
}

}  // namespace
