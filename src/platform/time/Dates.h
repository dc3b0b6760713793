#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A calendar date and time of day, as a clock on the wall shows it (no time zone).
struct DateTime {
    int year = 1;    // 1 to 9999
    int month = 1;   // 1 to 12
    int day = 1;     // 1 to the month's length
    int hour = 0;    // 0 to 23
    int minute = 0;
    int second = 0;

    bool operator==(const DateTime&) const = default;
};

// A date read from text. When the text named its time zone (Z, UTC, GMT, +03:00 ...), the
// written date and time are that zone's and `utcOffsetMinutes` says how far it is from UTC.
struct ParsedDate {
    DateTime value;
    std::optional<int> utcOffsetMinutes;
    // The locale whose month and weekday names the text uses: empty for the player's own (and
    // for a text without names), "C" for English, else the name of the locale that knew them.
    std::string language;
};

// Dates by the device's local clock and calendar arithmetic on them.
class Dates {
public:
    // 1 January of year 1, midnight: "never".
    static DateTime minValue() { return DateTime{}; }
    // The local date and time now; a test clock stands in when one is set.
    static DateTime now();
    // The date and time now in UTC, which no change of the device's time zone moves; the test
    // clock stands in for it too.
    static DateTime utcNow();
    // Replaces the clock (tests); an empty function puts the real clock back.
    static void setClock(std::function<DateTime()> clock);
    // Replaces the moment now instead (tests): the local clock then shows it in the time zone
    // of the environment (TZ), as the real clock does. An empty function puts the real one back.
    static void setInstant(std::function<std::time_t()> instant);

    // The same time of day `days` later (earlier when negative), across months and years.
    static DateTime addDays(const DateTime& d, int days);
    // Same day, month and year; the time of day does not count.
    static bool sameDate(const DateTime& a, const DateTime& b);
    // The calendar date of `a` comes before that of `b`; the time of day does not count.
    static bool dateBefore(const DateTime& a, const DateTime& b);
    // The date alone, at midnight.
    static DateTime dateOnly(const DateTime& d);

    // The long date text of the player's locale (LC_TIME of the environment, else English):
    // weekday, day, month name and year, no time of day, e.g. "Wednesday, 23 December 2026".
    // `language` names another locale to write in (a ParsedDate's language); one that is not
    // installed writes in English.
    static std::string longDate(const DateTime& d, const std::string& language = {});
    // Reads a date written in any of the common ways: the long form of the player's locale or
    // English ("Wednesday, 23 December 2026", "Wednesday, December 23, 2026"), ISO 8601
    // ("2026-12-23", "2026-12-23T15:04:05Z"), HTTP dates ("Wed, 23 Dec 2026 15:04:05 GMT"),
    // numeric days ("23.12.2026", "12/23/2026"), optionally with a time of day and a zone.
    // Words it does not know, impossible dates and text without a day, month and year read as
    // no date. A date without a time reads as midnight. Month and weekday names are also
    // read in the other languages installed on the machine, one language at a time, so a date
    // written before the player changed language still reads.
    static std::optional<ParsedDate> parse(std::string_view text);
    // A parsed date as the local clock would show it: converted from its zone when it named one.
    static DateTime toLocal(const ParsedDate& p);
    // A parsed date in UTC: converted from its zone when it named one, else taken as written.
    static DateTime toUtc(const ParsedDate& p);
    // An instant as the local clock shows it.
    static DateTime localFromTime(std::time_t t);
};
