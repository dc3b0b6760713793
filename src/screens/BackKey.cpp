/*
 * Looks once a frame for a lost focus and then for a back or pause key, and answers by pressing a
 * button through UiSystem.
 */
#include "screens/BackKey.h"

#include "app/AppFocus.h"
#include "app/AppOptions.h"
#include "core/SPrefs.h"
#include "input/Input.h"
#include "input/KeyBindings.h"
#include "scene/SceneObject.h"
#include "ui/UiSystem.h"

bool BackKey::scriptedRun() {
    const AppOptions& o = AppOptions::current();
    return o.bot || o.fixedDt || o.frames || o.seconds;
}

void BackKey::start() { focusSeen_ = AppFocus::lostCount(); }

void BackKey::update() {
    // Comparing counts means that two losses between updates still give one save and one press.
    if (AppFocus::lostCount() != focusSeen_) {
        focusSeen_ = AppFocus::lostCount();
        SPrefs::Save();
        if (SceneObject* b = onFocusLoss.get(); b && !scriptedRun()) UiSystem::pressButton(*b);
    }
    auto pressFirst = [](const std::vector<Ref<SceneObject>>& list) {
        for (const auto& ref : list)
            if (SceneObject* b = ref.get(); b && UiSystem::pressButton(*b)) return true;
        return false;
    };
    // One key at most acts in a frame, Escape first.
    if (Input::getKeyDown(Key::Escape)) pressFirst(buttons);
    else if (Input::getKeyDown(Key::PadB)) pressFirst(padBackButtons.empty() ? buttons : padBackButtons);
    else if (KeyBindings::current().pressed(Action::Pause)) pressFirst(startButtons);
}
