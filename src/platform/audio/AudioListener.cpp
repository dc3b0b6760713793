#include "audio/AudioListener.h"

#include <algorithm>

#include "audio/AudioSystem.h"

// Callers set the listener at every frame (the hero's frame, the sound settings): a value that
// does not change leaves the sources alone, since each of them reads the listener when it starts
// and applying it again takes the mixer's lock for every source.
void AudioListener::setPause(bool paused) {
    if (paused == pause_) return;
    pause_ = paused;
    if (AudioSystem* s = AudioSystem::current()) s->applyListener();
}

void AudioListener::setVolume(float volume) {
    const float v = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN reads as silence
    if (v == volume_) return;
    volume_ = v;
    if (AudioSystem* s = AudioSystem::current()) s->applyListener();
}

void AudioListener::reset() {
    pause_ = false;
    volume_ = 1.0f;
    if (AudioSystem* s = AudioSystem::current()) s->applyListener();
}
