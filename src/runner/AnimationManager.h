#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "anim/AnimationClip.h"
#include "scene/Component.h"
#include "scene/FieldCodec.h"
#include "runner/OwnComponent.h"
#include "scene/Ref.h"

class Animation;
class AnimationState;
class Controller;

// The hero's animation state machine. Each state is one of the public routines below; every
// frame the current one runs once: it plays its clip on the hero's animation player and, once
// the clip has run far enough, moves on to the next state of its sequence. Any component may
// replace the current state at any moment by storing another routine in `animationState`:
//     animationManager->animationState = &AnimationManager::Jump;
class AnimationManager : public Component {
public:
    // One move of the hero: a clip (the player knows it by the clip's name) and its speed.
    struct AnimationSet {
        std::shared_ptr<AnimationClip> animation;  // none until the scene sets it
        float speedAnimation = 1.0f;               // playback speed factor
    };

    // The current state: a routine of this manager, or none.
    using AnimationHandle = void (AnimationManager::*)();

    // Clips of the moves, from the scene.
    AnimationSet run;
    AnimationSet turnLeft;
    AnimationSet turnRight;
    AnimationSet jumpUp;     // take-off
    AnimationSet jumpLoop;   // in the air
    AnimationSet jumpDown;   // short fall (off an obstacle, end of flight)
    AnimationSet roll;
    AnimationSet slide;
    AnimationSet needles;    // stumble
    AnimationSet dead;
    AnimationSet fly;
    AnimationSet flyLeft;
    AnimationSet flyRight;
    AnimationSet flyUp;      // rising onto the carpet

    AnimationHandle animationState = nullptr;  // public: other components replace it
    Ref<Controller> controller;                // the hero component beside it, found at start

    // The last playback speeds computed for the clips that follow the run speed.
    float speed_Run = 0.0f;
    float needles_Run = 0.0f;
    float speed_slide = 0.0f;
    float speed_roll = 0.0f;

    void start() override;
    void update() override;

    // State routines.
    void Run();
    void Jump();
    void JumpSecond();
    void JumpLoop();
    void TurnLeft();
    void TurnRight();
    void Roll();
    void Slide();
    void Dead();
    void JumpBetman();
    void JumpBetman2();
    void Needles();
    void FlyUpper();
    void Flying();
    void fLeft();
    void fRight();

    // Every state by its routine's name ("Run", "fLeft", ...); null for an unknown name.
    static AnimationHandle stateNamed(std::string_view name);
    // The name of a state, "" for none.
    static std::string_view nameOf(AnimationHandle state);

private:
    Animation& player() const;
    // Asks the player to play the set's clip; false when the player has no such clip (it says
    // so in the log once), in which case the state neither sets speeds nor moves on.
    bool play(const AnimationSet& set) const;
    bool crossFade(const AnimationSet& set, float fadeLength) const;
    AnimationState& stateOf(const AnimationSet& set) const;
    void setSpeed(const AnimationSet& set, float speed) const;
    // Normalised time of the set's clip: 0 at its start, 1 at its end.
    float progress(const AnimationSet& set) const;

    OwnComponent<Animation> player_;
};

// An animation set in a scene file: {"animation": "clips/run.json", "speedAnimation": 1.2}.
template <>
struct FieldCodec<AnimationManager::AnimationSet> {
    static void read(const nlohmann::json& j, AnimationManager::AnimationSet& v, LoadContext& ctx) {
        codec_detail::expect(j.is_object(), ctx, "{\"animation\": clip, \"speedAnimation\": number}");
        for (const auto& [key, value] : j.items()) {
            if (key == "animation") {
                FieldCodec<std::shared_ptr<AnimationClip>>::read(value, v.animation, ctx);
            } else if (key == "speedAnimation") {
                FieldCodec<float>::read(value, v.speedAnimation, ctx);
            } else {
                ctx.fail("unknown animation set entry '" + key + "' (expected animation, speedAnimation)");
            }
        }
    }
};
