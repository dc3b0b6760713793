#pragma once
#include "scene/Component.h"
#include "scene/Math.h"
#include "scene/Ref.h"

class SceneObject;
class Text;

// The run scene's replay controls. While a replay plays, its badge ("Replay", with Pause and
// Skip) shows at the bottom of the screen; the results panel's "Watch replay" plays the run that
// has just ended again. A replay's input comes from its file, so the viewer's clicks, taps and
// keys reach these controls straight from the window's events (Space or P pauses, Escape skips
// to the menu) and never the run; the badge's parts are plain pictures the run's touches cannot
// press.
class ReplayHud : public Component {
public:
    Ref<SceneObject> badge;        // shown while a replay plays
    Ref<SceneObject> pauseButton;  // the badge's Pause / Play
    Ref<Text> pauseCaption;
    Ref<SceneObject> skipButton;   // leaves the replay for the menu
    Ref<SceneObject> watchButton;  // on the results panel: shown when the last run's replay is there

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void WatchReplay();  // the results panel's button: the last run again
    void TogglePause();
    void Skip();

private:
    // A click or a tap let go at `at` (window pixels from the top-left).
    void released(Vec2 at);
    void refresh();
    int listener_ = 0;
    int keptSeen_ = -1;       // Replays::kept() when the watch button was last looked at
    bool lastThere_ = false;  // the last run's replay is in the data folder
};
