/*
 * Shows one day of the gift panel as its controller dictates. SetInfo stores the controller,
 * copies the texts and settings and picks one of three looks by status; a click on the button goes
 * back to that controller's GetGift, which refills the cells.
 */
#include "screens/DailyGiftItem.h"

#include "scene/SceneObject.h"
#include "screens/DailyGiftController.h"
#include "ui/Text.h"

namespace {
// The four objects switched by the looks are optional, so an unset one is skipped.
void setShown(const Ref<SceneObject>& obj, bool on) {
    if (SceneObject* o = obj.get()) o->setActive(on);
}
}  // namespace

void DailyGiftItem::SetInfo(DailyGiftController& c, const std::string& dayText, const std::string& giftText, int status) {
    controller = &c;
    // day and giftInfo are used without a check, so each must be set when its flag is on.
    if (c.ChangeDayName) day->text = dayText;
    if (c.ChangeGiftInfo) giftInfo->text = giftText;
    // Has to come before the switch, because CannotGetGiftYet reads it.
    UseLockedPanel = c.LockeInActiveGifts;
    switch (status) {
        case 0: CannotGetGiftYet(); break;
        case 1: CanGetGift(); break;
        case 2: AlreadyCollected(); break;
        default: break;  // no look of its own: nothing changes
    }
}

// Relies on an earlier SetInfo call having set controller.
void DailyGiftItem::OnClickGetGift() { controller->GetGift(); }

// Each look sets all four objects, so nothing from the previous look remains.
void DailyGiftItem::CannotGetGiftYet() {
    setShown(GiftedPanel, false);
    setShown(GiftedText, false);
    setShown(GetGiftButton, false);
    setShown(LockedPanel, UseLockedPanel);
}

void DailyGiftItem::CanGetGift() {
    setShown(GiftedPanel, false);
    setShown(GiftedText, false);
    setShown(GetGiftButton, true);
    setShown(LockedPanel, false);
}

void DailyGiftItem::AlreadyCollected() {
    setShown(GiftedPanel, true);
    setShown(GiftedText, true);
    setShown(GetGiftButton, false);
    setShown(LockedPanel, false);
}
