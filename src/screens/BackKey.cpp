#include "screens/BackKey.h"

#include "app/AppFocus.h"
#include "app/AppOptions.h"
#include "core/SPrefs.h"
#include "input/Input.h"
#include "scene/SceneObject.h"
#include "ui/UiSystem.h"

void BackKey::start() { focusSeen_ = AppFocus::lostCount(); }

void BackKey::update() {
    if (AppFocus::lostCount() != focusSeen_) {
        focusSeen_ = AppFocus::lostCount();
        SPrefs::Save();
        // The bot plays on whether anyone looks at its window or not.
        if (SceneObject* b = onFocusLoss.get(); b && !AppOptions::current().bot) UiSystem::pressButton(*b);
    }
    if (!Input::getKeyDown(Key::Escape)) return;
    for (const auto& ref : buttons)
        if (SceneObject* b = ref.get(); b && UiSystem::pressButton(*b)) return;
}
