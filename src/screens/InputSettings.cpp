/*
 * Carries two input settings between SPrefs and the panel: the slider is polled each frame, while
 * rumble changes on a press.
 */
#include "screens/InputSettings.h"

#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "lang/Lang.h"
#include "ui/Slider.h"
#include "ui/Text.h"

void InputSettings::start() {
    if (Slider* s = swipeSlider.get()) {
        s->setValue(SPrefs::GetFloat(SaveKeys::swipeSens));
        // Taken from the slider after setValue, so the first update() sees no change and writes
        // nothing.
        shown_ = s->value;
    }
    showRumble();
}

void InputSettings::update() {
    Slider* s = swipeSlider.get();
    if (!s || s->value == shown_) return;
    shown_ = s->value;
    SPrefs::SetFloat(SaveKeys::swipeSens, shown_);
}

void InputSettings::Rumble() {
    SPrefs::SetInt(SaveKeys::rumble, SPrefs::GetInt(SaveKeys::rumble) == 0 ? 1 : 0);
    showRumble();
}

void InputSettings::showRumble() {
    if (Text* t = rumbleCaption.get()) t->text = SPrefs::GetInt(SaveKeys::rumble) == 0 ? N_("OFF") : N_("ON");
}
