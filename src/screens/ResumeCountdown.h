#pragma once
#include "scene/Component.h"
#include "scene/Ref.h"

class SceneObject;
class Text;

// The pause panel's Resume: the run moves again after a count of 3, 2, 1 shown large over the
// street, so the player has his thumb ready; with "Resume countdown" off it moves at once. The
// run stays paused through the count; pausing again (the button, Escape, a lost focus) ends it.
class ResumeCountdown : public Component {
public:
    static constexpr float kCount = 3.0f;  // seconds: one for each number

    Ref<SceneObject> counter;     // the number's object, shown while it counts
    Ref<Text> counterText;        // "3", "2", "1"
    Ref<SceneObject> pausePanel;  // shown again: the player paused during the count
    Ref<SceneObject> pauseButton; // the HUD's pause control, there to pause again during the count
    float left = 0.0f;            // seconds of the count left; 0 when none runs

    void update() override;
    // The hero hides the pause control in every stopped frame: through the count it is shown
    // after him, so a tap, Escape or a lost focus (which press it) can pause again.
    void lateUpdate() override;
    void Resume();  // the pause panel's Resume button
    bool counting() const { return left > 0.0f; }

private:
    void show();
    void finish();   // the run moves (PauseMenu's resume)
    void cancel();
};
