#include "screens/audioM.h"

#include <cmath>
#include <string>

#include "app/Engine.h"
#include "audio/AudioListener.h"
#include "core/SPrefs.h"
#include "lang/Lang.h"
#include "scene/SceneObject.h"
#include "ui/Slider.h"
#include "ui/Text.h"

void audioM::awake() {
    object().setKeepOnSceneChange(true);
    // Each visit to the menu brings a new copy of the sound object while the one from the last
    // visit survives; the newest (whose controls are on the panel now) takes over, and the old
    // one goes, so copies do not pile up visit after visit.
    if (audioM* old = current_.get(); old && old != this) Engine::get().destroy(old->object());
    current_ = this;
}

void audioM::onDestroy() {
    if (current_.get() == this) current_.reset();
}

void audioM::start() {
    muted = false;
    ismut = false;
    if (SPrefs::HasKey(SaveKeys::mute)) {
        m = SPrefs::GetInt(SaveKeys::mute);
        muted = m == 1;
    }
    if (!SPrefs::HasKey(SaveKeys::volum)) SPrefs::SetFloat(SaveKeys::volum, 1.0f);
    else volumsl->setValue(SPrefs::GetFloat(SaveKeys::volum));
}

void audioM::update() {
    if (muted) {
        AudioListener::setPause(true);
        SPrefs::SetInt(SaveKeys::mute, 1);
        ismut = true;
        if (smn) controls(N_("OFF"));
    } else {
        if (!ControllerState::stopGame) {
            AudioListener::setPause(false);
            AudioListener::setVolume(SPrefs::GetFloat(SaveKeys::volum));
            SPrefs::SetInt(SaveKeys::mute, 0);
            if (smn) controls(N_("ON"));
        }
        ismut = false;
    }
}

void audioM::controls(const char* caption) {
    mutButton->text = caption;
    vol = volumsl->value;
    SPrefs::SetFloat(SaveKeys::volum, vol);
    const long percent = std::lround(SPrefs::GetFloat(SaveKeys::volum) * 100.0f);
    volpower->text = std::to_string(percent) + "%";
}

void audioM::isMute() { muted = !muted; }

void audioM::boolM() {
    smn = true;
    volumsl->setValue(SPrefs::HasKey(SaveKeys::volum) ? SPrefs::GetFloat(SaveKeys::volum) : 100.0f);
}

void audioM::boolN() { smn = false; }
