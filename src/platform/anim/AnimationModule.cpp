/*
 * Makes the animation player known to the type registry, with its fields and operations by name,
 * and gives the engine the system that samples it.
 */
#include "anim/Animation.h"
#include "anim/AnimationSystem.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "scene/TypeRegistry.h"

void registerAnimationTypes() {
    TypeRegistry::instance()
        .add<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .op("Play", static_cast<void (Animation::*)()>(&Animation::play))
        .op("Stop", static_cast<void (Animation::*)()>(&Animation::stop));
}

void installAnimation(Engine& engine, const AppOptions&) {
    // An engine that already has the system keeps it, so players are not sampled twice a frame.
    if (!engine.system<AnimationSystem>()) engine.addSystem(std::make_unique<AnimationSystem>());
}
