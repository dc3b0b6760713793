#include "screens/ResumeCountdown.h"

#include <cmath>
#include <string>

#include "core/ComfortSettings.h"
#include "scene/SceneObject.h"
#include "screens/PauseMenu.h"
#include "time/Time.h"
#include "ui/Text.h"

namespace {
// Frame times summed to the count's length fall a hair short of it in float: the count of 180
// frames of 1/60 s ends in its 180th frame, as at 20 and 240 frames a second.
constexpr float kSumSlack = 1e-4f;
}  // namespace

void ResumeCountdown::Resume() {
    if (!ComfortSettings::resumeCountdown()) {
        finish();
        return;
    }
    left = kCount;
    show();
}

void ResumeCountdown::update() {
    if (!counting()) return;
    if (pausePanel && pausePanel->activeSelf()) {
        cancel();
        return;
    }
    left -= Time::deltaTime();
    if (left <= kSumSlack) finish();
    else show();
}

void ResumeCountdown::lateUpdate() {
    if (counting() && pauseButton) pauseButton->setActive(true);
}

void ResumeCountdown::show() {
    counter->setActive(true);
    counterText->text = std::to_string(static_cast<int>(std::ceil(left - kSumSlack)));
}

void ResumeCountdown::finish() {
    cancel();
    PauseMenu* hud = object().getComponent<PauseMenu>();
    if (!hud) throw MissingReference();
    hud->PausedOff();
}

void ResumeCountdown::cancel() {
    left = 0.0f;
    counter->setActive(false);
}
