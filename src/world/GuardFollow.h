#pragma once
#include "audio/AudioSource.h"
#include "core/RunState.h"
#include "scene/Component.h"
#include "scene/Math.h"
#include "scene/Ref.h"
#include "scene/SceneObject.h"

class Animation;

// The chase camera rig. After every frame it places itself behind the hero, easing the
// sideways and vertical follow; it moves in while the guard chases and again at the catch,
// drives the guard's clips and sound, and offers a short shake and a reset of its pose.
class GuardFollow : public Component {
public:
    Ref<SceneObject> target;      // the hero
    float angle = 0;              // pitch the rig eases to, degrees
    float distance = -4;          // the rig's z offset from the target; moved by the chase and the catch
    float height = 0;             // the rig's height offset from the target
    float timer = 0;              // seconds towards the next restart of "guardRun"
    Ref<SceneObject> anim;        // the guard's model: "guardRun", "killTarvikGuard", "killTarvikGuard2"
    Ref<AudioSource> asr;         // the guard's sound
    Vec3 posCamera{0.0f};         // the rig's position as last computed
    Vec3 angleCam{0.0f};          // Euler angles (degrees) the rig eases to
    bool shake = false;           // a shake is running; the normal follow stands aside
    bool xx = false;              // the chase timer is running
    bool yy = false;              // the catch after a chase has been played; nothing more to do

    void update() override;
    // The follow runs after every update of the frame.
    void lateUpdate() override;

    // Puts the rig back at its resting pose.
    void Reset();
    // Starts a short shake of the rig.
    void ActiveShake();

private:
    void GuardGo();
    Routine ShakeCamera();
    Animation& guard() const;
    // Sets the rig's Euler angles to (angle, current y, current z).
    void levelRig();
};
