#pragma once
#include <memory>
#include <string>
#include <vector>

#include "anim/AnimationClip.h"
#include "scene/Ref.h"

class Animation;
class SceneObject;

// The playback of one clip on one animation player. Fields are plain: write `speed`,
// `weight`, `wrapMode`, `enabled`, and either `time` or `normalizedTime` (the other follows
// at the next sample).
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<AnimationClip> clip);

    std::string name;             // the clip's name
    float speed = 1.0f;           // playback rate; 2 plays twice as fast
    float time = 0.0f;            // seconds played; keeps growing past length for loop and clampForever
    float normalizedTime = 0.0f;  // time / length: 0 at the start, 1 at the end of the first pass
    float weight = 0.0f;          // share in the blended pose, 0 to 1
    bool enabled = false;         // playing
    float length = 0.0f;          // seconds, from the clip
    WrapMode wrapMode = WrapMode::Once;

    const AnimationClip& clip() const { return *clip_; }

private:
    friend class Animation;

    // One track of the clip tied to the part it moves.
    struct Binding {
        const ClipTrack* track = nullptr;
        Ref<SceneObject> part;
        int slot = -1;                   // the player's blend slot for this part
        bool missingLogged = false;
    };

    // Starts from the beginning.
    void rewind();
    void stop();
    // Takes a written `time` or `normalizedTime` into account.
    void syncWrittenTime();
    void publishTime();
    // Where in the clip the current time falls.
    float clipTime() const;

    std::shared_ptr<AnimationClip> clip_;
    std::vector<Binding> bindings_;
    bool bound_ = false;      // bindings looked up since the last start
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;   // weight per second; 0 = no fade running
    float publishedNormalized_ = 0.0f;
    // A once-clip that reached its end in the last sample: it reads as ended (normalised time 1)
    // until the next sample stops it, so whoever watches it sees the end whatever the frame time.
    bool ended_ = false;
};
