#pragma once
#include "scene/Component.h"
#include "scene/Ref.h"

class SceneObject;
class Text;

// The main menu's way to the replays and the daily run: "Best run" plays the longest run kept
// (shown only once there is one) and "Daily run" starts the day's street, the same for every
// player on that day; its caption shows the day's best.
class ReplayMenu : public Component {
public:
    Ref<SceneObject> bestButton;
    Ref<Text> dailyCaption;

    void start() override;

    void WatchBest();
    void DailyRun();
};
