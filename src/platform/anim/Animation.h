#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "anim/AnimationClip.h"
#include "anim/AnimationState.h"
#include "scene/Component.h"
#include "scene/Math.h"

// The animation player of an object: its clips by name, each with a playback state. Playing
// states are sampled after every frame's updates and move the object's parts; a disabled
// player freezes the pose where it is.
class Animation : public Component {
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;  // known by their names
    std::shared_ptr<AnimationClip> clip;                // the default clip (added to the others)
    bool playAutomatically = true;                      // play the default clip when enabled

    Animation() = default;
    // Settings only: the copy ties its clips to its own parts.
    Animation(const Animation& other);

    // Plays the clip and stops the others; a clip already playing keeps its time, a stopped
    // one starts from its beginning. A once-clip that reached its end in the last sample still
    // counts as playing (at its end) until the next sample stops it. False (and a log line) for
    // an unknown name.
    bool play(std::string_view name);
    // Plays the default clip.
    void play();
    // Fades the clip in over `fadeLength` seconds and the others out, stopping them when faded.
    void crossFade(std::string_view name, float fadeLength = 0.3f);
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;
    // The playback state of a clip. An unknown name throws MissingReference (the frame loop
    // logs it); `hasClip` tells first.
    AnimationState* state(std::string_view name);
    bool hasClip(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const;
    // Adds (or replaces) a clip under its name.
    void addClip(std::shared_ptr<AnimationClip> c);
    void stop();
    void stop(std::string_view name);

    // Moves time on by dt and poses the parts (the animation system calls it).
    void sample(float dt);

    // Players enabled in the running scene.
    static const std::vector<Animation*>& activePlayers() { return active_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    ~Animation() override;

private:
    // Where the blended values of one part gather during a frame.
    struct Slot {
        Transform* transform = nullptr;  // set by a binding checked this frame
        Vec3 position{0.0f};
        float positionWeight = 0.0f;
        glm::vec4 rotation{0.0f};
        float rotationWeight = 0.0f;
        Vec3 scale{0.0f};
        float scaleWeight = 0.0f;
    };

    void buildStates();
    AnimationState* find(std::string_view name) const;
    AnimationState* findOrReport(std::string_view name);
    void startState(AnimationState& s);
    void bind(AnimationState& s);
    int slotFor(const SceneObject& part);
    void advance(AnimationState& s, float dt);
    void applyDirect(AnimationState& s);
    void accumulate(AnimationState& s);
    void applySlots();

    std::vector<std::unique_ptr<AnimationState>> states_;
    bool statesBuilt_ = false;
    std::vector<Ref<SceneObject>> slotParts_;
    std::vector<Slot> slots_;

    bool listed_ = false;  // in active_
    static inline std::vector<Animation*> active_;
};
