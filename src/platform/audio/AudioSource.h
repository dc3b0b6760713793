#pragma once
#include <memory>
#include <vector>

#include "audio/AudioClip.h"
#include "scene/Component.h"

// Plays sounds on a mixer channel of its own while enabled; a disabled source is silent. A
// clip that streams plays on the mixer's one stream while no other source holds it, otherwise
// decoded on the source's channel like any other.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;  // what play() plays
    float volume = 1.0f;              // 0 to 1, times the listener's master volume
    bool loop = false;                // play() repeats the clip until stopped
    bool playOnAwake = false;         // play when the source becomes enabled

    AudioSource() = default;
    // Settings only: the copy gets its own channel.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // Plays `clip` from its beginning (nothing without a clip, a device or while disabled).
    void play();
    void stop();
    // Holds the clip where it is; unPause goes on from there.
    void pause();
    void unPause();
    // The clip is playing (a listener pause does not count as stopping it).
    bool isPlaying() const;
    // Plays a sound over whatever the source plays, at volume × volumeScale.
    void playOneShot(const std::shared_ptr<AudioClip>& sound, float volumeScale = 1.0f);

    // The mixer channel of play() while enabled with a mixer open; -1 otherwise.
    int channel() const { return channel_; }
    // play() went to the mixer's stream (and no other source has taken it since).
    bool onStream() const { return streamHolder_ == this; }
    // Channel volume 0..128 this source gives for a sound at `scale`.
    int mixerVolume(float scale = 1.0f) const;

    // The audio system's hooks.
    void applyListener();
    void refresh();
    static const std::vector<AudioSource*>& activeSources() { return active_; }

    void onEnable() override;
    void onDisable() override;

private:
    struct Shot {
        int channel;
        float scale;
    };
    void pauseOrResume(int ch, bool hold) const;
    void releaseAll();
    bool playStream();
    void releaseStream();
    bool playingNow() const;

    int channel_ = -1;
    bool selfPaused_ = false;
    int appliedVolume_ = -1;
    std::vector<Shot> shots_;
    bool loggedDisabled_ = false;

    static inline std::vector<AudioSource*> active_;
    static inline AudioSource* streamHolder_ = nullptr;  // whose clip the mixer's stream plays
};
