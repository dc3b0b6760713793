/*
 * Runs the five-day gift cycle on the small panel that GiftFixture builds, then reads back the
 * cells, the purse and the store. Stored values and the date go in before openPanel, because the
 * offer is worked out as the panel comes up; a tap on the offered cell follows where there is one.
 * The cells are compared as five digits from looks(), so "21000" means the first gift is collected
 * and the second can be taken. Most tests fix the local date with setToday, while the last one
 * fixes an instant instead, so that the time zone and the language take part in working out the
 * day.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "GiftFixture.h"
#include "log/Log.h"

namespace {

// A Wednesday. The stored dates in the cases are read against it: 22 December is the day before
// and continues the streak, 21 December leaves a day out.
const DateTime kToday{2026, 12, 23, 15, 30, 0};

TEST_F(GiftFixture, FirstLaunchOffersDayOneAndTakingItPaysAndStoresAtOnce) {
    setToday(kToday);
    openPanel(panel());
    EXPECT_TRUE(gift().CanUserGetGift);
    EXPECT_EQ(looks(), "10000");
    EXPECT_TRUE(engine().find("Pl")->activeSelf());
    EXPECT_EQ(part(0, "Day").getComponent<Text>()->text, "1 День");
    EXPECT_EQ(part(4, "Info").getComponent<Text>()->text, "1000 GOlD");
    EXPECT_TRUE(part(1, "Locked").activeSelf());
    EXPECT_FALSE(part(0, "Locked").activeSelf());

    // Read before the tap, so that a higher count afterwards can only come from taking the gift.
    const uint64_t commits = PrefStore::commitCount();
    tapTake(0);
    EXPECT_EQ(purse(), 100);
    EXPECT_EQ(PrefStore::getInt("DaysCount"), 1);
    EXPECT_EQ(PrefStore::getString("LastGiftDateTime"), "Wednesday, 23 December 2026");
    // DaysCount is already 1, yet cell 1 stays at 0: the next gift opens with a new day, not with
    // the count.
    EXPECT_EQ(looks(), "20000");
    EXPECT_FALSE(gift().CanUserGetGift);
    EXPECT_GT(PrefStore::commitCount(), commits) << "the gift is flushed at once";

    // What is on disk now is what a process killed at this moment would find next time.
    TempDir copy;
    // The files are copied while the store is still open, so nothing written on closing can help.
    // The journal goes along because a commit may not have reached the main database file yet.
    for (const auto& f : std::filesystem::directory_iterator(PrefStore::file().parent_path()))
        if (f.path().filename().string().starts_with("prefs.sqlite3"))  // the database and its journal
            std::filesystem::copy_file(f.path(), copy.path() / f.path().filename());
    // From here on the store reads the copy, so the three values below come from the copied files.
    PrefStore::open(copy.path());
    EXPECT_EQ(purse(), 100);
    EXPECT_EQ(PrefStore::getInt("DaysCount"), 1);
    EXPECT_EQ(PrefStore::getString("LastGiftDateTime"), "Wednesday, 23 December 2026");
}

// Where the cycle stands after a set-up, by what was stored and what day it is.
struct CycleCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int storedDays;
    const char* storedDate;  // null: nothing stored
    DateTime today;
    // Also the expected state of the "Pl" object, which is active just when a gift is offered.
    bool canTake;
    // DaysCount after the set-up. It counts from zero, so it is also the index of the cell on
    // offer when there is one.
    int days;
    const char* looks;
    int coins;  // what a tap on the offered cell pays (0: nothing offered)
};

// Each row runs as a test of its own, with the fixture's SetUp and TearDown around it.
class GiftCycleTest : public GiftFixture, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(GiftCycleTest, SetupAndTake) {
    const CycleCase& c = GetParam();
    if (c.storedDate) storeGiftState(c.storedDays, c.storedDate);
    setToday(c.today);
    openPanel(panel());
    EXPECT_EQ(gift().CanUserGetGift, c.canTake);
    EXPECT_EQ(gift().DaysCount, c.days);
    EXPECT_EQ(looks(), c.looks);
    EXPECT_EQ(engine().find("Pl")->activeSelf(), c.canTake);
    if (c.coins) {
        tapTake(c.days);
        EXPECT_EQ(purse(), c.coins);
        EXPECT_FALSE(gift().CanUserGetGift);
        // The count wraps after the fifth gift: from 4 it goes to (4 + 1) % 5 = 0, and from 1 to
        // 2.
        EXPECT_EQ(PrefStore::getInt("DaysCount"), (c.days + 1) % 5);
    }
}

// For example, nextDay stores count 1 and yesterday's date: cell 0 is collected, cell 1 is offered
// and pays 200. In missedADay the stored day is two days back, so the count falls to 0 and day
// one's 100 is offered again. An unreadable date or a count such as 9 or -3 restarts the cycle the
// same way. In restOfTheFifthDay the count has wrapped to 0 but the date is today's, so no cell is
// collected or offered.
INSTANTIATE_TEST_SUITE_P(
    Cases, GiftCycleTest,
    ::testing::Values(
        CycleCase{"sameDay", 1, "Wednesday, 23 December 2026", kToday, false, 1, "20000", 0},
        CycleCase{"nextDay", 1, "Tuesday, 22 December 2026", kToday, true, 1, "21000", 200},
        CycleCase{"nextDayAcrossAMonth", 2, "Monday, 30 November 2026", {2026, 12, 1, 8, 0, 0}, true, 2, "22100", 300},
        CycleCase{"nextDayAcrossAYear", 3, "Thursday, 31 December 2026", {2027, 1, 1, 0, 0, 1}, true, 3, "22210", 500},
        CycleCase{"leapDay", 1, "Tuesday, 29 February 2028", {2028, 3, 1, 12, 0, 0}, true, 1, "21000", 200},
        CycleCase{"missedADay", 3, "Monday, 21 December 2026", kToday, true, 0, "10000", 100},
        CycleCase{"fifthGift", 4, "Tuesday, 22 December 2026", kToday, true, 4, "22221", 1000},
        CycleCase{"dayAfterTheFifth", 0, "Wednesday, 23 December 2026", {2026, 12, 24, 9, 0, 0}, true, 0, "10000", 100},
        CycleCase{"restOfTheFifthDay", 0, "Wednesday, 23 December 2026", kToday, false, 0, "00000", 0},
        // A clock moved back before the last gift's day is not a new day: the streak waits.
        CycleCase{"clockTurnedBack", 2, "Friday, 25 December 2026", kToday, false, 2, "22000", 0},
        CycleCase{"clockTurnedBackAYear", 1, "Friday, 24 December 2027", kToday, false, 1, "20000", 0},
        // Written in German before the player's language changed (the panel reads under C).
        CycleCase{"storedInGerman", 2, "Dienstag, 22 Dezember 2026", kToday, true, 2, "22100", 300},
        CycleCase{"storedInGermanToday", 2, "Mittwoch, 23 Dezember 2026", kToday, false, 2, "22000", 0},
        CycleCase{"otherLocalesLongForm", 2, "Tuesday, December 22, 2026", kToday, true, 2, "22100", 300},
        CycleCase{"isoDate", 2, "2026-12-22", kToday, true, 2, "22100", 300},
        CycleCase{"garbledDate", 2, "Tu#sday, 2x December", kToday, true, 0, "10000", 100},
        CycleCase{"emptyDate", 2, "", kToday, true, 0, "10000", 100},
        CycleCase{"daysOutsideTheCycle", 9, "Tuesday, 22 December 2026", kToday, true, 0, "10000", 100},
        CycleCase{"negativeDays", -3, "Tuesday, 22 December 2026", kToday, true, 0, "10000", 100}),
    [](const auto& info) { return std::string(info.param.name); });

// Taking the fifth gift sets the count to 0 with today's date, which blanks all five cells until
// the day changes. The next day starts over with 100, and the purse goes from 1000 to 1100.
TEST_F(GiftFixture, FifthGiftWrapsToTheFirstOnTheNextDay) {
    storeGiftState(4, "Tuesday, 22 December 2026");
    setToday(kToday);
    openPanel(panel());
    tapTake(4);
    EXPECT_EQ(purse(), 1000);
    EXPECT_EQ(gift().DaysCount, 0);
    EXPECT_EQ(looks(), "00000");

    // The clock moves before the panel is loaded again, since it is the new set-up that sees the
    // new day.
    setToday({2026, 12, 24, 10, 0, 0});
    openPanel(panel());
    EXPECT_EQ(looks(), "10000");
    tapTake(0);
    EXPECT_EQ(purse(), 1100);
}

TEST_F(GiftFixture, AskingWhenNoneCanBeTakenStoresTheSameValuesAndRefreshes) {
    storeGiftState(2, "Wednesday, 23 December 2026");
    setToday(kToday);
    openPanel(panel());
    // Someone turned the cells' looks about; GetGift puts them right.
    part(3, "Take").setActive(true);
    // With the key gone, the read below would give its default of -1 unless GetGift writes the
    // count back from the controller.
    PrefStore::deleteKey("DaysCount");
    gift().GetGift();
    EXPECT_EQ(purse(), 0);
    EXPECT_EQ(PrefStore::getInt("DaysCount", -1), 2);
    EXPECT_EQ(PrefStore::getString("LastGiftDateTime"), "Wednesday, 23 December 2026");
    EXPECT_EQ(looks(), "22000");
}

// With the day names switched off, the labels keep the "scene day" texts that cell() wrote; the
// gift texts are still replaced by the amounts.
TEST_F(GiftFixture, TextSwitchesKeepTheScenesDayTextsAndShowTheGiftTexts) {
    setToday(kToday);
    openPanel(panel(/*dayNames=*/false, /*giftInfos=*/true));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(part(i, "Day").getComponent<Text>()->text, fmt::format("scene day {}", i));
    }
    EXPECT_EQ(part(0, "Info").getComponent<Text>()->text, "100 GOlD");
    EXPECT_EQ(part(3, "Info").getComponent<Text>()->text, "500 GOlD");
}

TEST_F(GiftFixture, LockedOverlayOnlyWhenAskedFor) {
    setToday(kToday);
    openPanel(panel(true, true, false, "", /*locked=*/false));
    // Starts at cell 1 because cell 0 is on offer and has no overlay in either setting.
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(part(i, "Locked").activeSelf()) << i;
    EXPECT_EQ(looks(), "10000");
}

// The purse is a running total from 7: adding 100, 200, 300, 500 and 1000 gives 107, 307, 607,
// 1107 and 2107. Days 5 and -1 add nothing.
TEST_F(GiftFixture, GiftCallbackPaysByDayAndNothingOutsideTheCycle) {
    setToday(kToday);
    openPanel(panel());
    SPrefs::SetInt(SaveKeys::acoin, 7);
    const int expected[] = {107, 307, 607, 1107, 2107, 2107, 2107};
    const int days[] = {0, 1, 2, 3, 4, 5, -1};
    for (int i = 0; i < 7; ++i) {
        // Called directly, without a tap, so the day passed in alone picks the amount, whichever
        // cell is on offer.
        gift().OnUserWantGift(days[i]);
        EXPECT_EQ(purse(), expected[i]) << "day " << days[i];
    }
}

// The log capture starts before the panel opens, because the message is written during the set-up.
TEST_F(GiftFixture, DamagedStoredStateSaysSoInTheLog) {
    LogCapture log;
    storeGiftState(2, "not a day at all");
    setToday(kToday);
    openPanel(panel());
    EXPECT_EQ(log.count("stored LastGiftDateTime 'not a day at all' is not a date"), 1);
}

// Two launches half an hour apart on one UTC day, the time zone or the language changed in
// between (the zones 26 hours apart at most): one gift. The next UTC day the streak goes on.
TEST_F(GiftFixture, ZoneAndLanguageChangesWithinOneDayGiveOneGift) {
    struct Launch {
        const char* zone;  // POSIX TZ: "UTC-14" is 14 hours east of UTC
        const char* language;
    };
    // The local dates differ within a pair though the UTC day is one: at noon UTC on 2 January,
    // "UTC+12" reads 00:00 on the 2nd and "UTC-14" reads 02:00 on the 3rd.
    const std::pair<Launch, Launch> cases[] = {
        {{"UTC0", "C"}, {"UTC-14", "C"}},
        {{"UTC-14", "C"}, {"UTC0", "C"}},
        {{"UTC+12", "C"}, {"UTC-14", "C"}},
        {{"UTC-14", "C"}, {"UTC+12", "C"}},
        {{"UTC0", "de_DE.UTF-8"}, {"UTC0", "C"}},
        {{"UTC0", "C"}, {"UTC0", "de_DE.UTF-8"}},
        {{"UTC-14", "de_DE.UTF-8"}, {"UTC+12", "C"}},
        {{"UTC+12", "C"}, {"UTC-14", "de_DE.UTF-8"}},
    };
    // A null pointer means that TZ was not set, which differs from set but empty. The value is
    // copied because the setenv calls below may invalidate the pointer.
    const char* savedTz = std::getenv("TZ");
    const std::string tz = savedTz ? savedTz : "";
    constexpr std::time_t kNoonUtc = 1798891200;  // Saturday, 2 January 2027, 12:00 UTC
    auto launch = [&](const Launch& l, std::time_t at) {
        ::setenv("TZ", l.zone, 1);
        ::tzset();
        ::setenv("LC_TIME", l.language, 1);
        // An instant rather than setToday, which would fix the local date and leave the zone
        // without effect.
        Dates::setInstant([at] { return at; });
        // Closing and reopening the store makes each launch start from what the previous one
        // saved.
        PrefStore::close();
        PrefStore::open(saves.path());
        openPanel(panel());
        // Taps only when a gift is offered, so the purse tells whether the second launch gave one.
        if (gift().CanUserGetGift) tapTake(gift().DaysCount);
    };
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(std::string(first.zone) + " " + first.language + " then " + second.zone + " " + second.language);
        PrefStore::deleteAll();
        SPrefs::SetInt(SaveKeys::acoin, 0);
        launch(first, kNoonUtc);
        EXPECT_EQ(purse(), 100);
        launch(second, kNoonUtc + 1800);
        EXPECT_EQ(purse(), 100) << "a second gift on the same day";
        EXPECT_EQ(looks(), "20000");
        // A full day after the first launch, in the second launch's zone and language. The count
        // is 1, so 200 joins the 100 already paid.
        launch(second, kNoonUtc + 86400);
        EXPECT_EQ(purse(), 300) << "the next day gives day 2's gift";
    }
    if (savedTz) ::setenv("TZ", tz.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
