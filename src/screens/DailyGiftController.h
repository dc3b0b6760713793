#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/Component.h"
#include "scene/Ref.h"
#include "time/Dates.h"

class DailyGiftItem;
class SceneObject;

// The daily gift: a gift of coins once per calendar day, over a cycle of days; a missed day
// starts the cycle again. Keeps the cycle in two plain entries of the preference store, decides
// whether a gift can be taken now and fills the day cells. With UseOnlineTime it first asks the
// time service (a stepped routine: the game keeps drawing frames meanwhile, the cells show what
// was taken and nothing to take) and withholds every gift when the service gives no date.
// The days are UTC days, so a change of the device's time zone neither adds a day nor takes one
// away, and a day earlier than the last gift's (a clock moved back) is not a new day.
class DailyGiftController : public Component {
public:
    bool LockeInActiveGifts = false;       // cells that cannot be taken yet show their locked overlay
    bool UseOnlineTime = false;            // ask the time service during set-up
    bool ChangeDayName = false;            // write the day texts into the cells
    bool ChangeGiftInfo = false;           // write the gift texts into the cells
    int DaysCount = 0;                     // index (from 0) of the next day to be taken
    int MaxDayCount = 5;                   // length of the cycle
    DateTime LastGiftDateTime;             // the day of the last gift, in UTC; the minimum while none
    bool CanUserGetGift = false;           // a gift can be taken now
    std::function<void(int)> OnUserWantGift;  // called with the day index when a gift is taken
    std::vector<Ref<DailyGiftItem>> items;    // the cells, in hierarchy order, collected once
    Ref<SceneObject> NoInternetMessage;    // the no-internet panel (optional)
    Ref<SceneObject> WaitingMessage;       // shown while the time service is asked (optional)
    std::string OnlineTimeUrl = "http://localhost:8080/utc/now";  // the time service (http or https)
    std::vector<std::string> dayNames;     // day texts, by cell index
    std::vector<std::string> giftInfos;    // gift texts, by cell index
    Ref<SceneObject> pl;                   // shown at scene start exactly when a gift can be taken

    // How long the set-up waits for the time service before it counts as unreachable.
    static constexpr double kOnlineTimeoutSeconds = 5.0;
    // The longest answer of the time service that is read.
    static constexpr size_t kOnlineAnswerLimit = 4096;

    DailyGiftController() = default;
    DailyGiftController(const DailyGiftController& other);
    ~DailyGiftController() override;

    void awake() override;
    void start() override;

    // The set-up, with the gift callback (null keeps the one set) and the cell texts.
    void Start(std::function<void(int)> callback, std::vector<std::string> dayNames, std::vector<std::string> giftInfos);
    // Takes today's gift; called by a cell's button.
    void GetGift();
    void Save();
    void Load();
    void SetInfos();
    void ShowNoInternetPanel();
    void HideNoInternetPanel();

    // The set-up has ended (it waits for the time service when UseOnlineTime is set).
    bool setupDone() const { return setupDone_; }
    // The coins of the gift of day index d (0 for an index outside the cycle's five days).
    static int giftCoins(int d);

private:
    Routine askOnlineTime(DateTime today);
    // Steps from the calendar comparison on, with the day that counts as today.
    void finishSetup(const DateTime& today);
    void showWaiting(bool on);
    void noInternet();
    void showPl();

    bool setupDone_ = false;
    bool started_ = false;
    DateTime today_;               // the day the set-up took as today: a gift taken is dated by it
    std::string storedLanguage_;   // the language of the stored date, kept when writing it again
};
