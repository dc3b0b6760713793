/*
 * Checks date arithmetic, the writing of long dates, the reading of many spellings, and the
 * conversion of zoned times to local time and UTC. Texts made by longDate() are fed back to
 * parse(), so the two are tested as a pair. Results depend on process-wide state: the LC_ALL,
 * LC_TIME and TZ variables and the clock given to setClock(). A test that changes one of these
 * sets it back before it ends, because later tests in the same process would see it.
 */
#include "time/Dates.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Sets LC_TIME (and clears LC_ALL) for one test and puts both back afterwards.
class LocaleScope {
public:
    explicit LocaleScope(const char* lcTime) {
        // Both values are saved before either is changed. LC_ALL has to go because it outranks
        // LC_TIME, which would otherwise have no effect.
        save("LC_ALL", all_);
        save("LC_TIME", time_);
        ::unsetenv("LC_ALL");
        ::setenv("LC_TIME", lcTime, 1);
    }
    ~LocaleScope() {
        restore("LC_ALL", all_);
        restore("LC_TIME", time_);
    }

private:
    static void save(const char* name, std::optional<std::string>& slot) {
        // The value is copied because the pointer from getenv may not survive a later setenv. A
        // variable that is not set leaves the slot empty, which differs from one set to an empty
        // text.
        if (const char* v = std::getenv(name)) slot = v;
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) ::setenv(name, slot->c_str(), 1);
        else ::unsetenv(name);
    }
    std::optional<std::string> all_, time_;
};

TEST(DatesTest, AddDaysCrossesMonthsYearsAndLeapDays) {
    // The rows cover both directions and no step at all. 2028 has a 29 February and 2027 has none,
    // so 28 February plus one day gives the 29th in one and 1 March in the other. The time of day
    // is carried over unchanged.
    struct Case {
        DateTime from;
        int days;
        DateTime to;
    } cases[] = {
        {{2026, 1, 31, 9, 30, 0}, 1, {2026, 2, 1, 9, 30, 0}},
        {{2026, 12, 31, 23, 59, 59}, 1, {2027, 1, 1, 23, 59, 59}},
        {{2027, 1, 1}, -1, {2026, 12, 31}},
        {{2028, 2, 28}, 1, {2028, 2, 29}},
        {{2027, 2, 28}, 1, {2027, 3, 1}},
        {{2026, 3, 1}, -1, {2026, 2, 28}},
        {{2026, 6, 15}, 0, {2026, 6, 15}},
        {{2026, 6, 15}, 365, {2027, 6, 15}},
    };
    for (const auto& c : cases) {
        const DateTime got = Dates::addDays(c.from, c.days);
        EXPECT_EQ(got, c.to) << c.from.year << "-" << c.from.month << "-" << c.from.day << " + " << c.days;
    }
}

TEST(DatesTest, SameDateIgnoresTheTimeOfDay) {
    EXPECT_TRUE(Dates::sameDate({2026, 12, 23, 0, 0, 0}, {2026, 12, 23, 23, 59, 59}));
    // Each of these pairs differs in just one part: day, month, then year.
    EXPECT_FALSE(Dates::sameDate({2026, 12, 23}, {2026, 12, 24}));
    EXPECT_FALSE(Dates::sameDate({2026, 12, 23}, {2026, 11, 23}));
    EXPECT_FALSE(Dates::sameDate({2026, 12, 23}, {2025, 12, 23}));
}

TEST(DatesTest, LongDateHasWeekdayDayMonthAndYearAndReadsBack) {
    LocaleScope english("C");
    EXPECT_EQ(Dates::longDate({2026, 12, 23, 18, 5, 0}), "Wednesday, 23 December 2026");
    // The first and last day of a year, a leap day and a one-digit day all have to survive the
    // round trip. A long date names no zone, so the offset stays empty.
    for (const DateTime d : {DateTime{2026, 1, 1}, DateTime{2028, 2, 29}, DateTime{1999, 12, 31}, DateTime{2026, 7, 4}}) {
        const auto back = Dates::parse(Dates::longDate(d));
        ASSERT_TRUE(back) << Dates::longDate(d);
        EXPECT_EQ(back->value, d) << Dates::longDate(d);
        EXPECT_FALSE(back->utcOffsetMinutes);
    }
}

TEST(DatesTest, LongDateFollowsThePlayersLocale) {
    LocaleScope german("de_DE.UTF-8");
    const std::string text = Dates::longDate({2026, 12, 23, 10, 0, 0});
    // Without the German locale on the machine the names come out in another language, so the test
    // is skipped, not failed.
    if (text.find("Mittwoch") == std::string::npos) GTEST_SKIP() << "German locale not installed: " << text;
    EXPECT_EQ(text, "Mittwoch, 23 Dezember 2026");
    const auto back = Dates::parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->value, (DateTime{2026, 12, 23}));
    // English stays readable whatever the locale.
    const auto english = Dates::parse("Wednesday, December 23, 2026");
    ASSERT_TRUE(english);
    EXPECT_EQ(english->value, (DateTime{2026, 12, 23}));
}

TEST(DatesTest, ParserReadsTheCommonForms) {
    LocaleScope english("C");
    // The value keeps the clock as written, and the offset is given apart in minutes: +03:00 is
    // 180, -0130 is -(60 + 30) = -90. Z and GMT give 0, while a text without a zone gives no
    // offset. With slashes, 23 can only be the day, whichever side it stands on. 3:04 PM becomes
    // hour 15 and 12:30 AM hour 0.
    struct Case {
        const char* text;
        DateTime value;
        std::optional<int> offset;
    } cases[] = {
        {"Wednesday, 23 December 2026", {2026, 12, 23}, std::nullopt},
        {"Wednesday, December 23, 2026", {2026, 12, 23}, std::nullopt},
        {"  wednesday 23 DECEMBER 2026 ", {2026, 12, 23}, std::nullopt},
        {"23 Dec 2026", {2026, 12, 23}, std::nullopt},
        {"Sept 3 2026", {2026, 9, 3}, std::nullopt},
        {"2026-12-23", {2026, 12, 23}, std::nullopt},
        {"2026-12-23T15:04:05Z", {2026, 12, 23, 15, 4, 5}, 0},
        {"2026-12-23T15:04:05.123+03:00", {2026, 12, 23, 15, 4, 5}, 180},
        {"2026-12-23 15:04:05 -0130", {2026, 12, 23, 15, 4, 5}, -90},
        {"Wed, 23 Dec 2026 15:04:05 GMT", {2026, 12, 23, 15, 4, 5}, 0},
        {"23.12.2026", {2026, 12, 23}, std::nullopt},
        {"12/23/2026 3:04 PM", {2026, 12, 23, 15, 4, 0}, std::nullopt},
        {"23/12/2026", {2026, 12, 23}, std::nullopt},
        {"12/23/2026 12:30 AM", {2026, 12, 23, 0, 30, 0}, std::nullopt},
        {"2028-02-29", {2028, 2, 29}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = Dates::parse(c.text);
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(got->value, c.value) << c.text;
        EXPECT_EQ(got->utcOffsetMinutes, c.offset) << c.text;
    }
}

TEST(DatesTest, ParserRefusesWhatIsNoDate) {
    LocaleScope english("C");
    // Refused are texts with a part missing, days or months the calendar lacks, years of two or
    // five digits, and otherwise good dates with words left over.
    for (const char* text : {"", "   ", "hello", "<html><body>we are moving house</body></html>", "2026",
                             "23 2026", "December 2026", "Wednesday", "31 February 2026", "2027-02-29",
                             "2026-13-01", "2026-00-10", "32.12.2026", "23 Decembre 2026", "Wednesday, 23 December 2026 x",
                             "12345-12-23", "23 December 26", "25:00 23.12.2026", "23 December 2026 December",
                             "\xff\xfe garbage \x01", "0000-01-01"}) {
        EXPECT_FALSE(Dates::parse(text)) << text;
    }
}

TEST(DatesTest, ZonedTimeIsShownOnTheLocalClock) {
    const char* savedTz = std::getenv("TZ");
    // A copy is kept because changing TZ may invalidate the pointer. The C library takes up a new
    // TZ at tzset(), so that call follows the change and the restoring alike.
    const std::string saved = savedTz ? savedTz : "";
    ::setenv("TZ", "UTC-3", 1);  // POSIX spelling of three hours east of UTC
    ::tzset();
    const auto p = Dates::parse("2026-12-31T22:30:00Z");
    ASSERT_TRUE(p);
    // 22:30 UTC plus three hours is 01:30 on the next day, here also the next year. The text
    // without a zone below counts as local already and is not shifted.
    EXPECT_EQ(Dates::toLocal(*p), (DateTime{2027, 1, 1, 1, 30, 0}));
    const auto local = Dates::parse("2026-12-31 22:30");
    ASSERT_TRUE(local);
    EXPECT_EQ(Dates::toLocal(*local), (DateTime{2026, 12, 31, 22, 30, 0}));
    if (savedTz) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

TEST(DatesTest, TestClockStandsInForTheLocalClock) {
    Dates::setClock([] { return DateTime{2030, 5, 6, 7, 8, 9}; });
    EXPECT_EQ(Dates::now(), (DateTime{2030, 5, 6, 7, 8, 9}));
    // An empty function brings the real clock back; its reading cannot be known beforehand, so
    // only a lower bound is checked.
    Dates::setClock({});
    EXPECT_GE(Dates::now().year, 2024);
}

// A long date written in German reads back after the player switched to English (or C), says
// which language it was in, and is written again in that language.
TEST(DatesTest, ALongDateReadsWhateverLanguageWroteIt) {
    const DateTime day{2027, 1, 2};
    std::string german;
    {
        // The scope ends before the text is parsed, so the German names are read while LC_TIME
        // says "C".
        LocaleScope de("de_DE.UTF-8");
        german = Dates::longDate(day);
    }
    ASSERT_EQ(german, "Samstag, 2 Januar 2027");
    LocaleScope english("C");
    const auto p = Dates::parse(german);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->value, day);
    EXPECT_EQ(p->language, "de_DE.UTF-8");
    // The reported language is a locale name that longDate() accepts, which gives back the very
    // same text.
    EXPECT_EQ(Dates::longDate(day, p->language), german);
    // The player's own and English say so too.
    EXPECT_EQ(Dates::parse("Saturday, 2 January 2027")->language, "");
    // An empty language stands for the one in force, and a date in digits reports it too. Under
    // the German locale below the roles swap: English reports "C" and German reports empty.
    EXPECT_EQ(Dates::parse("2027-01-02")->language, "");
    {
        LocaleScope de("de_DE.UTF-8");
        EXPECT_EQ(Dates::parse("Saturday, 2 January 2027")->language, "C");
        EXPECT_EQ(Dates::parse(german)->language, "");
    }
}

// UTC is what the zone says it is from.
TEST(DatesTest, ZonedTimeInUtc) {
    const auto p = Dates::parse("2027-01-01T01:30:00+03:00");
    ASSERT_TRUE(p);
    // 01:30 minus the three hours of the offset is 22:30 on the day before, in the old year.
    // Without an offset there is nothing to subtract, and the value comes back as it was.
    EXPECT_EQ(Dates::toUtc(*p), (DateTime{2026, 12, 31, 22, 30, 0}));
    const auto plain = Dates::parse("2027-01-01 01:30");
    ASSERT_TRUE(plain);
    EXPECT_EQ(Dates::toUtc(*plain), (DateTime{2027, 1, 1, 1, 30, 0}));
}

}  // namespace
