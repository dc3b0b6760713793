// Any body as the time service's answer, through the steps the daily gift takes with it: read
// as a date, converted to the local calendar, compared with the last gift's day.
#include "FuzzSupport.h"
#include "time/Dates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    const auto date = Dates::parse(asText(data, size));
    if (!date) return 0;
    const DateTime today = Dates::toLocal(*date);
    const DateTime lastGift = Dates::addDays(Dates::dateOnly(today), -1);
    (void)Dates::sameDate(Dates::addDays(lastGift, 1), today);
    (void)Dates::longDate(lastGift);
    return 0;
}
