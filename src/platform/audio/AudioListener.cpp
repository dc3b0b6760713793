#include "audio/AudioListener.h"

#include <algorithm>

#include "audio/AudioSystem.h"

void AudioListener::setPause(bool paused) {
    pause_ = paused;
    if (AudioSystem* s = AudioSystem::current()) s->applyListener();
}

void AudioListener::setVolume(float volume) {
    volume_ = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as silence
    if (AudioSystem* s = AudioSystem::current()) s->applyListener();
}

void AudioListener::reset() {
    pause_ = false;
    volume_ = 1.0f;
    if (AudioSystem* s = AudioSystem::current()) s->applyListener();
}
