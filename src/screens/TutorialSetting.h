#pragma once
#include "scene/Component.h"
#include "scene/Ref.h"

class Text;

// The settings panel's "Show the tutorial again": a press makes the next run teach from its
// first prompt, and the caption says so.
class TutorialSetting : public Component {
public:
    Ref<Text> caption;  // the button's caption

    void onEnable() override;  // the panel opens: the caption shows where the tutorial stands
    void ShowAgain();

private:
    void show();
};
