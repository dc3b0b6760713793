// Any text through the date parser, and a parsed date through the calendar the daily gift uses.
#include "FuzzSupport.h"
#include "time/Dates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    const auto parsed = Dates::parse(asText(data, size));
    if (!parsed) return 0;
    const DateTime local = Dates::toLocal(*parsed);
    (void)Dates::longDate(local);
    (void)Dates::sameDate(Dates::addDays(local, 1), Dates::addDays(local, -1));
    // What the game keeps and reads back: its own long date of the parsed day.
    (void)Dates::parse(Dates::longDate(Dates::dateOnly(parsed->value)));
    return 0;
}
