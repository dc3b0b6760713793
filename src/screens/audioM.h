#pragma once
#include "core/RunState.h"
#include "scene/Component.h"
#include "scene/Ref.h"

class Slider;
class Text;

// The two sound settings, mute and master volume: applied to the audio listener, kept in the
// saved state, and shown on the settings panel (mute caption, volume slider, percentage). Its
// object survives scene changes, so it keeps driving the listener during a run.
class audioM : public Component, public audioMState {
public:
    // muted, ismut: process-wide (audioMState)
    int m = 0;                 // the stored mute value read when the scene starts
    Ref<Text> mutButton;       // caption of the mute button: "ON" or "OFF"
    bool smn = false;          // the settings panel's sound controls are live
    Ref<Slider> volumsl;       // the volume slider, 0 to 1
    float vol = 0.0f;          // the slider's value as last read
    Ref<Text> volpower;        // the volume in percent

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void isMute();  // the mute button
    void boolM();   // the settings panel opens
    void boolN();   // the settings panel closes

    // The one that drives the listener now (the newest), or none.
    static audioM* current() { return current_.get(); }

private:
    void controls(const char* caption);
    static inline Ref<audioM> current_;
};
