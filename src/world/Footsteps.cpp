#include "world/Footsteps.h"

#include "audio/AudioSource.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "time/Random.h"

void Footsteps::update() {
    runSpeed = GenerationState::speed;
    crouch = ControllerState::crouch;

    RaycastHit hit;
    if (Physics::raycast(transform().position(), Vec3(0.0f, -1.0f, 0.0f), hit, kProbeLength))
        curMat = hit.collider->object().tag();

    // Flying on the carpet he is off the ground, although nothing clears isGround for it.
    if (!ControllerState::isGround || crouch || !steps || ControllerState::die || ControllerState::jPuck) return;
    if (curMat == "ground") {
        startRoutine(Run(way));
    } else if (curMat == "jumper") {
        startRoutine(Run(wood));
    } else if (curMat == "blocks") {
        startRoutine(Run(material));
    }
}

Routine Footsteps::Run(ClipSet clips) {
    steps = false;
    AudioSource* source = AudioController->getComponent<AudioSource>();
    if (!source) throw MissingReference();
    // An empty set keeps the pace without a sound rather than stopping the steps for good.
    if (!clips.empty()) {
        source->clip = clips[static_cast<size_t>(Random::range(0, static_cast<int>(clips.size())))];
        source->volume = Random::range(0.95f, 1.0f);
        source->play();
    }
    // The speed is read once as the wait begins: at 10 the pause is 0.22 seconds.
    co_await seconds(2.2f / runSpeed);
    steps = true;
}
