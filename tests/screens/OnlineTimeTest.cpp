#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "GiftFixture.h"
#include "LoopbackHttp.h"

namespace {

using Clock = std::chrono::steady_clock;

// The stored streak: day 3 is next, the last gift was on 22 December. The local clock has been
// wound a week forward; only the time service knows that today is the 23rd.
class OnlineGiftTest : public GiftFixture {
protected:
    // With the zone fixed to UTC, a time given in GMT falls on the same calendar day on any
    // machine. The store and the clock are set after the base set-up and before any panel opens.
    void SetUp() override {
        GiftFixture::SetUp();
        const char* tz = std::getenv("TZ");
        // Copied into a string, because the setenv below may invalidate the pointer that getenv
        // returned.
        savedTz_ = tz ? std::make_unique<std::string>(tz) : nullptr;
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        storeGiftState(2, "Tuesday, 22 December 2026");
        setToday({2026, 12, 30, 12, 0, 0});
    }
    void TearDown() override {
        if (savedTz_) ::setenv("TZ", savedTz_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
        GiftFixture::TearDown();
    }
    // Ticks until the set-up has ended (or `limit` seconds of wall clock); returns the frames run.
    int runUntilSetUp(double limit = 15.0) {
        int frames = 0;
        const auto start = Clock::now();
        // The limit is in wall-clock time, since the wait is for a real network exchange. Running
        // into it does not fail by itself, so callers check setupDone afterwards.
        while (!gift().setupDone() && std::chrono::duration<double>(Clock::now() - start).count() < limit) {
            engine().tick();
            ++frames;
            // A short rest between frames leaves the server some processor time.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return frames;
    }
    void expectNoInternetOutcome() {
        EXPECT_TRUE(engine().find("NoInternet")->activeSelf());
        EXPECT_FALSE(gift().CanUserGetGift);
        // The controller shows 0 while the store still holds 2, so the streak can go on once the
        // service answers again.
        EXPECT_EQ(gift().DaysCount, 0);
        EXPECT_EQ(looks(), "00000");
        EXPECT_FALSE(engine().find("Pl")->activeSelf());
        EXPECT_EQ(PrefStore::getInt("DaysCount"), 2) << "nothing is stored";
        EXPECT_EQ(PrefStore::getString("LastGiftDateTime"), "Tuesday, 22 December 2026");
    }
    // Null when TZ was not set before the test; TearDown then removes the variable and does not
    // set it to an empty value.
    std::unique_ptr<std::string> savedTz_;
};

TEST_F(OnlineGiftTest, ServicesDateIsToday) {
    LoopbackHttp service(LoopbackHttp::Mode::date, "2026-12-23T10:00:00Z");
    service.holdAnswer = true;
    openPanel(panel(true, true, true, service.url()));
    for (int i = 0; i < 5; ++i) engine().tick();
    EXPECT_FALSE(gift().CanUserGetGift) << "nothing can be taken while the service is asked";
    // Meanwhile the cells show the streak and no take-gift button, and the panel says it waits.
    EXPECT_EQ(looks(), "22000");
    EXPECT_EQ(part(2, "Day").getComponent<Text>()->text, "3 День");
    EXPECT_TRUE(engine().find("Waiting")->activeSelf());
    service.holdAnswer = false;
    runUntilSetUp();
    EXPECT_FALSE(engine().find("Waiting")->activeSelf());
    ASSERT_TRUE(gift().setupDone());
    EXPECT_EQ(service.requests(), 1);
    EXPECT_FALSE(engine().find("NoInternet")->activeSelf());
    EXPECT_TRUE(gift().CanUserGetGift);
    EXPECT_EQ(looks(), "22100");
    EXPECT_TRUE(engine().find("Pl")->activeSelf()) << "pl follows the set-up's end";
    tapTake(2);
    EXPECT_EQ(purse(), 300);
    // The gift is dated by the day that counted as today, the service's, not the local clock's
    // (a week ahead): the next launch on the service's same day gives nothing.
    EXPECT_EQ(PrefStore::getString("LastGiftDateTime"), "Wednesday, 23 December 2026");
    openPanel(panel(true, true, true, service.url()));
    runUntilSetUp();
    ASSERT_TRUE(gift().setupDone());
    EXPECT_FALSE(gift().CanUserGetGift);
    EXPECT_EQ(looks(), "22200");
    EXPECT_EQ(purse(), 300);
}

// The device's clock a day behind the service: one gift a day, not one a launch.
TEST_F(OnlineGiftTest, AClockADayBehindTheServiceGivesOneGiftADay) {
    storeGiftState(0, "Monday, 21 December 2026");
    setToday({2026, 12, 22, 12, 0, 0});
    LoopbackHttp service(LoopbackHttp::Mode::date, "2026-12-23T12:00:00Z");
    int gifts = 0;
    for (int launch = 0; launch < 3; ++launch) {
        openPanel(panel(true, true, true, service.url()));
        runUntilSetUp();
        ASSERT_TRUE(gift().setupDone());
        if (gift().CanUserGetGift) {
            tapTake(gift().DaysCount);
            ++gifts;
        }
    }
    EXPECT_EQ(gifts, 1);
    EXPECT_EQ(purse(), 100);
}

TEST_F(OnlineGiftTest, ServiceDatesTodayAsTheLastGiftWithholdsIt) {
    // One minute before midnight in GMT, and in a second date format. Read in a zone further east
    // it would already be the 23rd, and the gift would be offered.
    LoopbackHttp service(LoopbackHttp::Mode::date, "Tue, 22 Dec 2026 23:59:00 GMT");
    openPanel(panel(true, true, true, service.url()));
    runUntilSetUp();
    EXPECT_FALSE(gift().CanUserGetGift);
    EXPECT_EQ(looks(), "22000");
    EXPECT_FALSE(engine().find("Pl")->activeSelf());
}

// One way of getting no date. With down set, no server is started and mode is not used.
struct NoDateCase {
    const char* name;
    LoopbackHttp::Mode mode;
    bool down;
};

class OnlineNoDateTest : public OnlineGiftTest, public ::testing::WithParamInterface<NoDateCase> {};

TEST_P(OnlineNoDateTest, NoInternetOutcome) {
    const NoDateCase& c = GetParam();
    std::unique_ptr<LoopbackHttp> service;
    std::string url = LoopbackHttp::downUrl();
    if (!c.down) {
        service = std::make_unique<LoopbackHttp>(c.mode, "");
        url = service->url();
    }
    openPanel(panel(true, true, true, url));
    runUntilSetUp();
    ASSERT_TRUE(gift().setupDone());
    expectNoInternetOutcome();
}

// The set-up has to end in the same state whether the service is unreachable, answers with a
// failure status, or sends a body that is empty, unreadable or huge.
INSTANTIATE_TEST_SUITE_P(Cases, OnlineNoDateTest,
                         ::testing::Values(NoDateCase{"garbage", LoopbackHttp::Mode::garbage, false},
                                           NoDateCase{"emptyAnswer", LoopbackHttp::Mode::date, false},
                                           NoDateCase{"down", LoopbackHttp::Mode::date, true},
                                           NoDateCase{"failureStatus", LoopbackHttp::Mode::error, false},
                                           NoDateCase{"hugeBody", LoopbackHttp::Mode::huge, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnlineGiftTest, HangingServiceEndsWithTheTimeoutWhileFramesKeepComing) {
    LoopbackHttp service(LoopbackHttp::Mode::hang);
    openPanel(panel(true, true, true, service.url()));
    const auto start = Clock::now();
    // The limit only keeps a stuck set-up from running on for good; the assertion below tells a
    // real end from reaching it.
    const int frames = runUntilSetUp(20.0);
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(gift().setupDone());
    // Half a second of slack on the low side allows for the two clocks not starting at the same
    // instant.
    EXPECT_GE(waited, DailyGiftController::kOnlineTimeoutSeconds - 0.5);
    EXPECT_LT(waited, DailyGiftController::kOnlineTimeoutSeconds + 5.0);
    // At one frame per 2 ms of sleep, a loop that never waits on the network runs well over a
    // thousand frames in the timeout; one that blocked would run a handful.
    EXPECT_GT(frames, 500);
    expectNoInternetOutcome();
}

TEST_F(OnlineGiftTest, OfflinePanelNeverAsks) {
    LoopbackHttp service(LoopbackHttp::Mode::date, "2026-12-23T10:00:00Z");
    // The address is given but the online switch is off, so the server's request count would show
    // any question sent by mistake.
    openPanel(panel(true, true, false, service.url()));
    // No waiting is needed: without a service to ask, the set-up has ended within the one tick of
    // openPanel.
    EXPECT_TRUE(gift().setupDone());
    engine().runFrames(10);
    EXPECT_EQ(service.requests(), 0);
    EXPECT_FALSE(engine().find("NoInternet")->activeSelf());
    EXPECT_TRUE(gift().CanUserGetGift) << "by the local clock the streak was broken: day 1 again";
    EXPECT_EQ(looks(), "10000");
}

TEST_F(OnlineGiftTest, LeavingTheSceneWhileAskingDropsTheRequest) {
    LoopbackHttp service(LoopbackHttp::Mode::hang);
    openPanel(panel(true, true, true, service.url()));
    engine().runFrames(5);
    // Capturing starts before the change of scene, so a message logged while the panel is torn
    // down would be caught as well.
    LogCapture log;
    loadSceneText(R"({"objects": [{"name": "Elsewhere"}]})", "elsewhere");
    // Past the timeout: a set-up still waiting would now end and say so.
    const auto start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < DailyGiftController::kOnlineTimeoutSeconds + 1.0) {
        engine().tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // No outcome is logged for a panel that is gone, and the stored count below is still the
    // seeded one.
    EXPECT_EQ(log.count("Daily gift"), 0);
    EXPECT_EQ(PrefStore::getInt("DaysCount"), 2);
}

}  // namespace
