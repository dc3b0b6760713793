#include "world/GuardFollow.h"

#include <algorithm>
#include <cmath>

#include "anim/Animation.h"
#include "core/CrashCause.h"
#include "physics/Rigidbody.h"
#include "scene/Transform.h"
#include "time/Random.h"
#include "time/Time.h"

namespace {
// The hero is a physics body: contacts with the street moving under him nudge his z a few
// hundredths either side of his place, and an exact test against 0 sent the rig to the fixed
// spot on most frames, where it followed neither lane changes nor the flight's height. Only a
// hero pushed clearly behind his place counts as behind the line.
constexpr float kBehindTheLine = -0.5f;
// The view looks down on the hero from behind and has little room below him: easing down at
// 3 x dt, the rig trailed a hero dropping from a long flight by several units and he fell out of
// the bottom of the picture. Coming down, the rig keeps within this height above him.
constexpr float kMostAboveTheHero = 0.5f;
// The chase and the catch ease `distance`, the rig's offset from the hero as the follow keeps it,
// not the rig's own z: that held the offset only while he stood at z = 0, and as a physics body
// he drifts a few tenths either way, which each frame's ease added again, magnified by the frame
// rate (the view stood from 0.8 to 5.5 behind a caught hero instead of 3.9).

// The crash's beat: the rig eases to this offset from the hero (the camera 9.5 behind him, where
// the chase had it 5 behind and a fallen hero dropped out of the bottom of the picture), at a
// rate that reaches most of the way in the beat's second at any frame rate.
constexpr float kBeatDistance = -2.0f;
constexpr float kBeatEase = 4.0f;

Rigidbody& bodyOf(const SceneObject& o) {
    Rigidbody* body = o.getComponent<Rigidbody>();
    if (!body) throw MissingReference();
    return *body;
}
}  // namespace

Animation& GuardFollow::guard() const {
    Animation* player = anim->getComponent<Animation>();
    if (!player) throw MissingReference();
    return *player;
}

void GuardFollow::update() {
    if (yy) return;
    const float dt = Time::deltaTime();
    const float speed = GenerationState::speed;
    const bool die = ControllerState::die;
    const bool jPuck = ControllerState::jPuck;

    if (!PauseMenuState::Pause) {
        guard().setEnabled(true);
        bodyOf(object()).setKinematic(false);
        if (xx) {
            timer += dt;
            if (timer >= 5.0f) {
                timer = 0;
                asr->setEnabled(false);
                guard().state("guardRun")->speed = 1.35f;
                guard().play("guardRun");
                xx = false;
            }
        }
    } else if (!die) {
        // Paused: the guard freezes (at death he keeps playing his catch).
        guard().setEnabled(false);
        bodyOf(object()).setKinematic(true);
    }

    // Through the crash's beat the catch's camera waits (lateUpdate holds the view).
    const bool held = CrashState::holding;
    if (die && !jPuck) {
        asr->setEnabled(false);
        // Caught in a chase, the chase's own ease below is the one kept.
        if (!ControllerState::guardGo && !held) distance = math::lerp(distance, 3.6f, speed * 0.5f * dt);
        if (!held) posCamera.x = target->transform().position().x - 0.3f;
        if (ControllerState::guardGo) {
            guard().play("killTarvikGuard2");
            yy = true;
        } else {
            guard().play("killTarvikGuard");  // asked again every frame
        }
    }

    if (ControllerState::guardGo && !jPuck && !held) GuardGo();
}

void GuardFollow::GuardGo() {
    xx = true;
    distance = math::lerp(distance, 2.5f, GenerationState::speed * Time::deltaTime());
}

void GuardFollow::lateUpdate() {
    if (!target) return;
    const Vec3 t = target->transform().position();
    Transform& rig = transform();
    const float dt = Time::deltaTime();
    const float speed = GenerationState::speed;
    // Through a lost run's beat the view holds on the hero and what he met, drawn back a little
    // so that both stay in the picture as he falls; the catch's camera moves in after it. (Before
    // a revive offer he stands frozen in the picture as it is.)
    if (CrashState::holding && ControllerState::die && !ControllerState::jPuck)
        distance = math::lerp(distance, kBeatDistance, 1.0f - std::exp(-kBeatEase * dt));

    if (t.z >= kBehindTheLine) {
        if (shake) return;  // the shake owns the rig
        if (!ControllerState::die) posCamera.x = math::lerp(posCamera.x, t.x, 2.0f * speed * dt);
        posCamera.y = std::min(math::lerp(posCamera.y, t.y + height, 3.0f * dt), t.y + height + kMostAboveTheHero);
        posCamera.z = math::lerp(posCamera.z, t.z + distance, speed);  // speed >= 1: exactly on
        rig.setPosition(posCamera);
        const Vec3 euler = rig.eulerAngles();
        angleCam = Vec3(angle, math::lerp(angleCam.y, 0.0f, dt), euler.z);
        // Per angle as the engine reports them (0 to 360).
        rig.setEulerAngles(math::lerp(euler, angleCam, dt));
    } else {
        posCamera.x = math::lerp(posCamera.x, 0.0f, 5.0f * dt);
        posCamera.y = math::lerp(posCamera.y, height, 5.0f * dt);
        posCamera.z = distance;
        rig.setPosition(posCamera);
        levelRig();
    }
}

void GuardFollow::levelRig() {
    const Vec3 euler = transform().eulerAngles();
    angleCam = Vec3(angle, euler.y, euler.z);
    transform().setEulerAngles(angleCam);
}

void GuardFollow::Reset() {
    shake = false;
    posCamera = Vec3(0.0f, height, distance);
    transform().setPosition(posCamera);
    levelRig();
}

void GuardFollow::ActiveShake() {
    shake = true;
    startRoutine(ShakeCamera());
}

Routine GuardFollow::ShakeCamera() {
    Transform& rig = transform();
    float count = 0;
    while (count <= 0.2f) {
        count += Time::smoothDeltaTime();
        const Vec3 t = target->transform().position();
        const float r1 = Random::range(-0.05f, 0.05f);
        const float r2 = Random::range(-0.05f, 0.05f);
        rig.setPosition(Vec3(rig.position().x + r1, t.y + height + r2, t.z + distance));
        co_await nextFrame();
    }
    rig.setPosition(posCamera);
    const Vec3 t = target->transform().position();
    posCamera = Vec3(rig.position().x, t.y + height, t.z + distance);
    rig.setPosition(posCamera);
    levelRig();
    shake = false;
}
