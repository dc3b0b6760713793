#pragma once
#include "scene/Component.h"
#include "scene/Ref.h"

class Slider;
class Text;

// The settings panel's input rows: the swipe sensitivity slider (low to high, kept in the saved
// state as the player moves it) and the gamepad's rumble on a crash, on or off.
class InputSettings : public Component {
public:
    Ref<Slider> swipeSlider;   // 0 (low) to 1 (high)
    Ref<Text> rumbleCaption;   // "ON" or "OFF"

    void start() override;
    void update() override;
    void Rumble();  // the rumble button

private:
    void showRumble();
    float shown_ = -1.0f;  // the slider's value as last stored
};
