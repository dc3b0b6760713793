/*
 * Turns the resume-countdown setting over and saves the store in the same press; the caption is
 * read back from ComfortSettings, so no copy is kept here.
 */
#include "screens/CountdownSetting.h"

#include "core/ComfortSettings.h"
#include "lang/Lang.h"
#include "prefs/PrefStore.h"
#include "ui/Text.h"

void CountdownSetting::onEnable() { show(); }

void CountdownSetting::Toggle() {
    ComfortSettings::setResumeCountdown(!ComfortSettings::resumeCountdown());
    PrefStore::save();
    show();
}

void CountdownSetting::show() {
    if (caption) caption->text = ComfortSettings::resumeCountdown() ? N_("ON") : N_("OFF");
}
