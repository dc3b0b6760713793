/*
 * Flips the reduce-flashing setting and saves the store before redrawing; the caption is always
 * read from ComfortSettings, so it cannot drift from the setting.
 */
#include "screens/FlashingSetting.h"

#include "core/ComfortSettings.h"
#include "lang/Lang.h"
#include "prefs/PrefStore.h"
#include "ui/Text.h"

void FlashingSetting::onEnable() { show(); }

void FlashingSetting::Toggle() {
    ComfortSettings::setReduceFlashing(!ComfortSettings::reduceFlashing());
    PrefStore::save();
    show();
}

void FlashingSetting::show() {
    if (caption) caption->text = ComfortSettings::reduceFlashing() ? N_("ON") : N_("OFF");
}
