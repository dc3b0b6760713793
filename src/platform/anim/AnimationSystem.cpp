#include "anim/AnimationSystem.h"

#include "anim/Animation.h"
#include "time/Time.h"

void AnimationSystem::afterUpdate() {
    const float dt = Time::deltaTime();
    // No component code runs while sampling, so the list stays as it is.
    for (Animation* a : Animation::activePlayers()) a->sample(dt);
}
