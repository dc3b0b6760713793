#pragma once
#include <string>

#include "scene/Component.h"
#include "scene/Ref.h"

class DailyGiftController;
class SceneObject;
class Text;

// One day cell of the daily gift panel: its day and gift texts, one of three looks (not yet,
// can be taken, collected) and the take-gift button.
class DailyGiftItem : public Component {
public:
    Ref<DailyGiftController> controller;  // the controller that filled the cell last
    Ref<Text> day;                        // the day text
    Ref<Text> giftInfo;                   // the gift text
    Ref<SceneObject> GiftedPanel;         // the collected overlay (optional)
    Ref<SceneObject> GiftedText;          // the collected caption (optional)
    Ref<SceneObject> GetGiftButton;       // the take-gift button (optional)
    Ref<SceneObject> LockedPanel;         // the locked overlay (optional)
    bool UseLockedPanel = false;          // copy of the controller's LockeInActiveGifts

    // status: 0 cannot be taken yet, 1 can be taken, 2 already collected.
    void SetInfo(DailyGiftController& controller, const std::string& dayText, const std::string& giftInfo, int status);
    // Bound to the take-gift button.
    void OnClickGetGift();
    // The three looks.
    void CannotGetGiftYet();
    void CanGetGift();
    void AlreadyCollected();
};
