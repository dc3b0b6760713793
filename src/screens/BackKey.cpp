/*
 * Polls on each update for a changed focus-loss count and for Escape, and answers either one with
 * at most one button press.
 */
#include "screens/BackKey.h"

#include "app/AppFocus.h"
#include "app/AppOptions.h"
#include "core/SPrefs.h"
#include "input/Input.h"
#include "scene/SceneObject.h"
#include "ui/UiSystem.h"

bool BackKey::scriptedRun() {
    const AppOptions& o = AppOptions::current();
    return o.bot || o.fixedDt || o.frames || o.seconds;
}

// Losses counted before this component started are taken as already seen.
void BackKey::start() { focusSeen_ = AppFocus::lostCount(); }

void BackKey::update() {
    if (AppFocus::lostCount() != focusSeen_) {
        focusSeen_ = AppFocus::lostCount();
        // Saving also happens in scripted runs; only the button press is withheld there.
        SPrefs::Save();
        if (SceneObject* b = onFocusLoss.get(); b && !scriptedRun()) UiSystem::pressButton(*b);
    }
    if (!Input::getKeyDown(Key::Escape)) return;
    // A button that pressButton turns down is passed over and the next one is tried.
    for (const auto& ref : buttons)
        if (SceneObject* b = ref.get(); b && UiSystem::pressButton(*b)) return;
}
