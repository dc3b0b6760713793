#include "screens/DailyGiftController.h"

#include <fmt/format.h>

#include "core/SPrefs.h"
#include "core/Saturating.h"
#include "core/SaveKeys.h"
#include "lang/Lang.h"
#include "log/Log.h"
#include "net/HttpGet.h"
#include "prefs/PrefStore.h"
#include "scene/SceneObject.h"
#include "screens/DailyGiftItem.h"

namespace {
// Indexed by day from 0. The bounds in giftCoins, in the callback and in the text loop of awake
// are written as plain numbers, so a change in length has to be made there too.
constexpr int kGiftCoins[] = {100, 200, 300, 500, 1000};
}  // namespace

// The working state (callback, cells, set-up progress) belongs to the original, not to a copy.
DailyGiftController::DailyGiftController(const DailyGiftController& o)
    : Component(o),
      LockeInActiveGifts(o.LockeInActiveGifts),
      UseOnlineTime(o.UseOnlineTime),
      ChangeDayName(o.ChangeDayName),
      ChangeGiftInfo(o.ChangeGiftInfo),
      MaxDayCount(o.MaxDayCount),
      NoInternetMessage(o.NoInternetMessage),
      WaitingMessage(o.WaitingMessage),
      OnlineTimeUrl(o.OnlineTimeUrl),
      pl(o.pl) {}

DailyGiftController::~DailyGiftController() = default;

int DailyGiftController::giftCoins(int d) { return d >= 0 && d < 5 ? kGiftCoins[d] : 0; }

void DailyGiftController::awake() {
    items.clear();
    for (DailyGiftItem* item : object().getComponentsInChildren<DailyGiftItem>()) items.emplace_back(item);
    auto callback = [](int d) {
        int purse = SPrefs::HasKey(SaveKeys::acoin) ? SPrefs::GetInt(SaveKeys::acoin) : 0;
        if (d < 0 || d > 4) return;
        purse = saturatingAdd(purse, kGiftCoins[d]);
        SPrefs::SetInt(SaveKeys::acoin, purse);
    };
    std::vector<std::string> days, gifts;
    for (int i = 0; i < 5; ++i) {
        days.push_back(fmt::format(N_("{} День"), i + 1));
        gifts.push_back(fmt::format(N_("{} GOlD"), kGiftCoins[i]));
    }
    Start(callback, days, gifts);
}

// Set-up can end before or after this call. Whichever of the two comes second calls showPl, so the
// object is not switched before the answer is known.
void DailyGiftController::start() {
    started_ = true;
    if (setupDone_) showPl();
}

void DailyGiftController::showPl() {
    if (SceneObject* p = pl.get()) p->setActive(CanUserGetGift);
}

void DailyGiftController::Start(std::function<void(int)> callback, std::vector<std::string> names,
                                std::vector<std::string> infos) {
    setupDone_ = false;
    Load();
    dayNames = std::move(names);
    giftInfos = std::move(infos);
    if (callback) OnUserWantGift = std::move(callback);
    const DateTime today = Dates::utcNow();
    if (UseOnlineTime) {
        // Nothing can be taken while the service is asked: the cells show the streak so far and
        // no take-gift button.
        CanUserGetGift = false;
        SetInfos();
        showWaiting(true);
        startRoutine(askOnlineTime(today));
        return;
    }
    finishSetup(today);
}

Routine DailyGiftController::askOnlineTime(DateTime today) {
    HttpGet get(OnlineTimeUrl, HttpGet::Limits{.timeoutSeconds = kOnlineTimeoutSeconds, .maxBytes = kOnlineAnswerLimit, .caFile = {}});
    while (!get.done()) co_await nextFrame();
    showWaiting(false);
    const HttpResult& r = get.result();
    if (!r.error.empty() || r.text.empty()) {
        Log::line(fmt::format("Daily gift: the time service gave no date: {}", r.error.empty() ? "an empty answer" : r.error));
        noInternet();
        co_return;
    }
    const auto date = Dates::parse(r.text);
    if (!date) {
        Log::line("Daily gift: the time service's answer is not a date");
        noInternet();
        co_return;
    }
    // The service's day in UTC, the day the gift dates are kept in (an answer that names no
    // zone is the service's UTC time as written).
    today = Dates::toUtc(*date);
    HideNoInternetPanel();
    finishSetup(today);
}

void DailyGiftController::noInternet() {
    ShowNoInternetPanel();
    // With index 0 and no gift allowed, every cell gets status 0. Nothing is written to the store
    // here, so the saved cycle is not overwritten by a failed request.
    DaysCount = 0;
    CanUserGetGift = false;
    SetInfos();
    setupDone_ = true;
    if (started_) showPl();
}

void DailyGiftController::finishSetup(const DateTime& today) {
    today_ = today;
    if (Dates::sameDate(Dates::addDays(today, -1), LastGiftDateTime)) {
        CanUserGetGift = true;
    } else if (Dates::sameDate(today, LastGiftDateTime)) {
        CanUserGetGift = false;
    } else if (Dates::dateBefore(today, LastGiftDateTime)) {
        // The clock stands before the last gift's day: moved back, not a new day. The streak
        // waits for the day after the last gift.
        CanUserGetGift = false;
        Log::line(fmt::format("Daily gift: today, {}, is before the last gift's day, {}: no gift until the day after it",
                              Dates::longDate(today, "C"), Dates::longDate(LastGiftDateTime, "C")));
    } else {
        DaysCount = 0;
        CanUserGetGift = true;
    }
    SetInfos();
    setupDone_ = true;
    if (started_) showPl();
}

void DailyGiftController::GetGift() {
    if (CanUserGetGift) {
        if (OnUserWantGift) OnUserWantGift(DaysCount);
        DaysCount = DaysCount + 1 == MaxDayCount ? 0 : DaysCount + 1;
        // The day the set-up counted as today (the time service's when it was asked), so the
        // next set-up compares like with like.
        LastGiftDateTime = today_;
        CanUserGetGift = false;
    }
    Save();
    // The coins and the day they were given for reach the disk together, at once: a process
    // killed afterwards neither loses the gift nor hands it out again.
    PrefStore::save();
    SetInfos();
}

void DailyGiftController::Save() {
    PrefStore::setInt(SaveKeys::DaysCount.name, DaysCount);
    // In the language the stored date was written in: a change of the player's language does
    // not change the stored form under an older version of the game.
    PrefStore::setString(SaveKeys::LastGiftDateTime.name, Dates::longDate(LastGiftDateTime, storedLanguage_));
}

void DailyGiftController::Load() {
    DaysCount = PrefStore::getInt(SaveKeys::DaysCount.name, SaveKeys::DaysCount.absent);
    if (DaysCount < 0 || DaysCount >= MaxDayCount) {
        Log::line(fmt::format("Daily gift: stored DaysCount {} is outside the cycle; read as 0", DaysCount));
        DaysCount = 0;
    }
    LastGiftDateTime = Dates::minValue();
    storedLanguage_.clear();
    if (const std::string* text = PrefStore::findString(SaveKeys::LastGiftDateTime.name)) {
        if (const auto date = Dates::parse(*text)) {
            LastGiftDateTime = Dates::toUtc(*date);
            storedLanguage_ = date->language;
        } else Log::line(fmt::format("Daily gift: stored LastGiftDateTime '{}' is not a date; read as no gift yet", *text));
    }
}

void DailyGiftController::SetInfos() {
    for (size_t i = 0; i < items.size(); ++i) {
        DailyGiftItem* item = items[i].get();
        if (!item) continue;
        const int idx = static_cast<int>(i);
        // With DaysCount 2 and a gift available, cells 0 and 1 get 2 (collected), cell 2 gets 1
        // and the rest get 0. Once it is taken, DaysCount is 3 and cell 2 turns to 2.
        const int status = idx == DaysCount && CanUserGetGift ? 1 : idx < DaysCount ? 2 : 0;
        // A text list shorter than the list of cells gives empty strings, not a read past its end.
        const std::string dayText = i < dayNames.size() ? dayNames[i] : std::string();
        const std::string giftText = i < giftInfos.size() ? giftInfos[i] : std::string();
        item->SetInfo(*this, dayText, giftText, status);
    }
}

void DailyGiftController::ShowNoInternetPanel() {
    if (SceneObject* p = NoInternetMessage.get()) p->setActive(true);
}

void DailyGiftController::HideNoInternetPanel() {
    if (SceneObject* p = NoInternetMessage.get()) p->setActive(false);
}

void DailyGiftController::showWaiting(bool on) {
    if (SceneObject* p = WaitingMessage.get()) p->setActive(on);
}
