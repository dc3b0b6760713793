#pragma once
#include <cstdint>
#include <vector>

#include "scene/Component.h"
#include "scene/Ref.h"

class SceneObject;

// What a phone player expects of the back key (Escape on a desktop) and of leaving the app:
// Escape presses the first of `buttons` that is on screen, so going back runs exactly the
// wiring of the button it stands for; losing the window's focus (or going to the background)
// flushes the saved state and presses `onFocusLoss` when it is on screen (the pause button;
// not in a scripted run, see scriptedRun). A gamepad's B and Start stand in for Escape where
// the content says so.
class BackKey : public Component {
public:
    std::vector<Ref<SceneObject>> buttons;  // in order of preference
    // A gamepad's B goes back as Escape does, over these (empty: over `buttons`); its Start
    // presses the first of `startButtons` on screen (the run's pause and resume).
    std::vector<Ref<SceneObject>> padBackButtons;
    std::vector<Ref<SceneObject>> startButtons;
    Ref<SceneObject> onFocusLoss;           // pressed when the app loses focus; may be unset

    // Runs of the tools (--bot, --fixed-dt, --frames, --seconds) play on without a player
    // looking at the window: other windows on the same display may take the focus any time.
    static bool scriptedRun();

    void start() override;
    void update() override;

private:
    uint64_t focusSeen_ = 0;  // AppFocus's count when last looked at
};
