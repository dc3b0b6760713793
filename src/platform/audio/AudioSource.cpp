/*
 * Turns play, pause and volume requests into SDL_mixer calls. Enabling takes a channel from the
 * audio system; play() tries the mixer's single stream first and falls back to the decoded chunk
 * on that channel. The static active_ list is how the system reaches enabled sources:
 * applyListener() pushes listener changes at once, while refresh() follows volume edits and
 * returns the channels of finished one-shots. streamHolder_ is shared by all sources and may still
 * name one whose music has ended.
 */
#include "audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_mixer.h>
#include <fmt/format.h>

#include "audio/AudioListener.h"
#include "audio/AudioSystem.h"
#include "log/Log.h"
#include "scene/SceneObject.h"

// Channel, shots and pause state keep their defaults; the copy joins active_ only through its own
// onEnable().
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), volume(other.volume), loop(other.loop), playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() {
    releaseAll();
    // A pointer left in active_ would dangle at the system's next pass over the sources.
    std::erase(active_, this);
}

void AudioSource::onEnable() {
    active_.push_back(this);
    // Comes before play(), which gives up while channel_ is -1.
    if (AudioSystem* sys = AudioSystem::current()) channel_ = sys->acquireChannel();
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    releaseAll();
    std::erase(active_, this);
}

void AudioSource::releaseAll() {
    releaseStream();
    AudioSystem* sys = AudioSystem::current();
    // With the system gone there is no pool to return channels to, so they are only forgotten.
    if (sys) {
        if (channel_ >= 0) sys->releaseChannel(channel_);
        for (const Shot& s : shots_) sys->releaseChannel(s.channel);
    }
    channel_ = -1;
    shots_.clear();
    selfPaused_ = false;
    appliedVolume_ = -1;
}

int AudioSource::mixerVolume(float scale) const {
    // The clamp comes before the master volume: volume 2 at master 0.5 gives 64, not 128, and
    // volume 0.5 at master 0.5 gives 32.
    const float v = std::clamp(volume * scale, 0.0f, 1.0f) * AudioListener::volume();
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

void AudioSource::pauseOrResume(int ch, bool hold) const {
    if (hold) Mix_Pause(ch);
    // Resuming a channel that is not paused does nothing, and the hero's frame asks for it at
    // every frame: the mixer's clock read and lock are kept for the channels that are paused.
    else if (Mix_Paused(ch)) Mix_Resume(ch);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        if (!loggedDisabled_) {
            loggedDisabled_ = true;
            Log::line(fmt::format("AudioSource on '{}' is disabled and cannot play", object().path()));
        }
        return;
    }
    if (channel_ < 0 || !clip) return;
    // Ends this source's own stream first, so a fallback to the decoded path cannot sound on top
    // of it.
    releaseStream();
    if (clip->streams() && playStream()) return;
    Mix_Chunk* chunk = clip->chunk();
    if (!chunk) return;
    selfPaused_ = false;
    appliedVolume_ = mixerVolume();
    Mix_Volume(channel_, appliedVolume_);
    if (Mix_PlayChannel(channel_, chunk, loop ? -1 : 0) < 0) return;
    if (AudioListener::pause()) Mix_Pause(channel_);
}

// False sends play() on to the decoded chunk.
bool AudioSource::playStream() {
    // One stream for the whole mixer: taken while its holder plays, free once that ends.
    if (streamHolder_ && streamHolder_ != this && Mix_PlayingMusic()) return false;
    Mix_Music* music = clip->music();
    if (!music) return false;
    // Cuts off an earlier decoded play, which would otherwise sound along with the stream.
    if (channel_ >= 0) Mix_HaltChannel(channel_);
    selfPaused_ = false;
    appliedVolume_ = mixerVolume();
    Mix_VolumeMusic(appliedVolume_);
    if (Mix_PlayMusic(music, loop ? -1 : 0) < 0) {
        Log::line(fmt::format("Sound '{}' cannot stream ({}); it plays decoded", clip->name, Mix_GetError()));
        return false;
    }
    // The previous holder's onStream() turns false here, so its later stop() leaves this music
    // alone.
    streamHolder_ = this;
    if (AudioListener::pause()) Mix_PauseMusic();
    return true;
}

void AudioSource::releaseStream() {
    if (streamHolder_ != this) return;
    streamHolder_ = nullptr;
    if (AudioSystem::mixerOpen()) {
        Mix_HaltMusic();
        // Follows the halt so that a pause does not stay behind on the shared stream.
        Mix_ResumeMusic();
    }
}

// SDL_mixer counts a paused sound as playing, which is why isPlaying() checks selfPaused_ as well.
bool AudioSource::playingNow() const { return onStream() ? Mix_PlayingMusic() != 0 : Mix_Playing(channel_) != 0; }

void AudioSource::stop() {
    selfPaused_ = false;
    releaseStream();
    if (channel_ >= 0) {
        Mix_HaltChannel(channel_);
        Mix_Resume(channel_);
    }
}

void AudioSource::pause() {
    if (channel_ < 0 || !playingNow()) return;
    selfPaused_ = true;
    if (onStream()) Mix_PauseMusic();
    else Mix_Pause(channel_);
}

void AudioSource::unPause() {
    if (!selfPaused_) return;
    selfPaused_ = false;
    // Under a listener pause only the flag is cleared; applyListener() resumes the sound when that
    // pause ends.
    if (channel_ < 0 || AudioListener::pause()) return;
    if (onStream()) Mix_ResumeMusic();
    else Mix_Resume(channel_);
}

bool AudioSource::isPlaying() const { return channel_ >= 0 && !selfPaused_ && playingNow(); }

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& sound, float volumeScale) {
    if (!sound || !isActiveAndEnabled()) return;
    AudioSystem* sys = AudioSystem::current();
    Mix_Chunk* chunk = sound->chunk();
    if (!sys || !chunk) return;
    // Each shot has a channel of its own, so shots overlap; refresh() gives it back.
    const int ch = sys->acquireChannel();
    if (ch < 0) return;
    Mix_Volume(ch, mixerVolume(volumeScale));
    if (Mix_PlayChannel(ch, chunk, 0) < 0) {
        sys->releaseChannel(ch);
        return;
    }
    if (AudioListener::pause()) Mix_Pause(ch);
    shots_.push_back({ch, volumeScale});
}

void AudioSource::applyListener() {
    const bool hold = AudioListener::pause();
    if (channel_ >= 0) {
        appliedVolume_ = mixerVolume();
        Mix_Volume(channel_, appliedVolume_);
        // A source paused by its own pause() stays paused when the listener resumes. One-shots
        // follow the listener's pause alone.
        pauseOrResume(channel_, hold || selfPaused_);
        if (onStream()) {
            Mix_VolumeMusic(appliedVolume_);
            if (hold || selfPaused_) Mix_PauseMusic();
            else if (Mix_PausedMusic()) Mix_ResumeMusic();  // as for channels: the lock only when paused
        }
    }
    for (const Shot& s : shots_) {
        Mix_Volume(s.channel, mixerVolume(s.scale));
        pauseOrResume(s.channel, hold);
    }
}

void AudioSource::refresh() {
    if (channel_ >= 0) {
        const int v = mixerVolume();
        if (v != appliedVolume_) {
            appliedVolume_ = v;
            Mix_Volume(channel_, v);
            if (onStream()) Mix_VolumeMusic(v);
            for (const Shot& s : shots_) Mix_Volume(s.channel, mixerVolume(s.scale));
        }
    }
    if (shots_.empty()) return;
    AudioSystem* sys = AudioSystem::current();
    // A shot held by the listener's pause still counts as playing and keeps its channel.
    std::erase_if(shots_, [sys](const Shot& s) {
        if (Mix_Playing(s.channel)) return false;
        if (sys) sys->releaseChannel(s.channel);
        return true;
    });
}
