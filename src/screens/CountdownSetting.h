#pragma once
#include "scene/Component.h"
#include "scene/Ref.h"

class Text;

// The pause panel's "Countdown" switch: its caption says ON or OFF, a press turns it over and
// keeps it at once.
class CountdownSetting : public Component {
public:
    Ref<Text> caption;  // the switch's caption

    void onEnable() override;  // the panel opens: the caption shows the setting at once
    void Toggle();  // the switch

private:
    void show();
};
