/*
 * Builds a gift panel as scene text, opens it in the engine and gives the tests short ways to set
 * the day, store a state, tap a cell and read the result. Object paths tie it together: the JSON
 * names objects by path, and the helpers find them by the same paths. A test sets the date and the
 * stored state first, then calls openPanel, and only then uses gift(), part(), looks() or
 * tapTake(), which need the loaded scene.
 */
#pragma once
#include <string>

#include <fmt/format.h>

#include "GameFixture.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "prefs/PrefStore.h"
#include "scene/SceneObject.h"
#include "screens/DailyGiftController.h"
#include "screens/DailyGiftItem.h"
#include "time/Dates.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

// A small gift panel: the controller on "Gift", five cells "Gift/Cells/CellN" with their day
// and gift labels, overlays and take-gift button, the no-internet and waiting panels and `pl`.
class GiftFixture : public GameFixture {
protected:
    // Under the C locale the stored dates are in English, in the form the tests compare:
    // "Wednesday, 23 December 2026".
    void SetUp() override {
        GameFixture::SetUp();
        ::setenv("LC_TIME", "C", 1);
    }
    // The clock and the instant are set through static calls and would otherwise carry over into
    // the next test.
    void TearDown() override {
        Dates::setClock({});
        Dates::setInstant({});
        GameFixture::TearDown();
    }

    // Doubled braces are fmt's escape for a literal brace; {0} is the cell's index and {1} its
    // full path. The component's fields hold full paths while the children carry bare names, so
    // both must change together.
    static std::string cell(int i) {
        const std::string p = fmt::format("Gift/Cells/Cell{}", i);
        return fmt::format(R"({{"name": "Cell{0}", "components": [
            {{"type": "DailyGiftItem", "day": "{1}/Day", "giftInfo": "{1}/Info", "GiftedPanel": "{1}/Gifted",
              "GiftedText": "{1}/GiftedText", "GetGiftButton": "{1}/Take", "LockedPanel": "{1}/Locked"}}],
          "children": [
            {{"name": "Day", "components": [{{"type": "Text", "text": "scene day {0}"}}]}},
            {{"name": "Info", "components": [{{"type": "Text", "text": "scene gift {0}"}}]}},
            {{"name": "Gifted"}}, {{"name": "GiftedText"}}, {{"name": "Locked"}},
            {{"name": "Take", "components": [{{"type": "Button", "target": "{1}", "component": "DailyGiftItem",
                                              "operation": "OnClickGetGift"}}]}}]}})",
                           i, p);
    }
    // The panel with the given switches and time service address.
    std::string panel(bool dayNames = true, bool giftInfos = true, bool online = false, const std::string& url = "",
                      bool locked = true) {
        std::string cells;
        for (int i = 0; i < 5; ++i) cells += (i ? "," : "") + cell(i);
        // The placeholders are numbered by argument, not by position: {2} is locked and {3} is
        // online. fmt writes a bool as true or false, which is valid JSON. An empty url leaves the
        // OnlineTimeUrl key out altogether, together with its leading comma.
        return fmt::format(R"({{"objects": [
            {{"name": "Canvas", "components": [{{"type": "Canvas"}}]}},
            {{"name": "Gift", "components": [{{"type": "DailyGiftController", "LockeInActiveGifts": {2},
               "UseOnlineTime": {3}, "ChangeDayName": {0}, "ChangeGiftInfo": {1}, "MaxDayCount": 5,
               "NoInternetMessage": "NoInternet", "WaitingMessage": "Waiting", "pl": "Pl"{4}}}],
              "children": [{{"name": "Cells", "children": [{5}]}}]}},
            {{"name": "NoInternet", "active": false}},
            {{"name": "Waiting", "active": false}},
            {{"name": "Pl"}}]}})",
                           dayNames, giftInfos, locked, online, url.empty() ? "" : fmt::format(R"(, "OnlineTimeUrl": "{}")", url),
                           cells);
    }
    // The tick lets the controller set the panel up before a test looks at it.
    void openPanel(const std::string& json) {
        loadSceneText(json, "gift panel");
        engine().tick();
    }
    // Refers to the object in the current scene, so call it again after another openPanel instead
    // of keeping the reference.
    DailyGiftController& gift() { return *engine().find("Gift")->getComponent<DailyGiftController>(); }
    SceneObject& part(int i, const std::string& name) { return *engine().find(fmt::format("Gift/Cells/Cell{}/{}", i, name)); }
    // The look of cell i: 0 not yet, 1 can be taken, 2 collected; -1 for a mix no look gives.
    int look(int i) {
        // The Locked overlay is not part of the look; tests check it separately.
        const bool gifted = part(i, "Gifted").activeSelf(), text = part(i, "GiftedText").activeSelf();
        const bool take = part(i, "Take").activeSelf();
        if (gifted && text && !take) return 2;
        if (!gifted && !text && take) return 1;
        if (!gifted && !text && !take) return 0;
        return -1;
    }
    std::string looks() {
        std::string s;
        for (int i = 0; i < 5; ++i) s += std::to_string(look(i));
        return s;
    }
    void setToday(DateTime d) {
        Dates::setClock([d] { return d; });
    }
    // Writes the text as given, so tests can also store dates in other forms or damaged ones.
    static void storeGiftState(int days, const std::string& dateText) {
        PrefStore::setInt(SaveKeys::DaysCount.name, days);
        PrefStore::setString(SaveKeys::LastGiftDateTime.name, dateText);
    }
    static int purse() { return SPrefs::GetInt(SaveKeys::acoin); }
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next line.
    void tapTake(int i) {
        ASSERT_TRUE(UiSystem::pressButton(part(i, "Take"))) << "cell " << i << " has no take-gift button showing";
        engine().tick();
    }
};
