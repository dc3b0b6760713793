/*
 * Binds text names to C++ members of two component classes, Controller and AnimationManager, in
 * the shared TypeRegistry. Each add call opens a chain in which field takes a pointer to a data
 * member and op takes a pointer to a method. The function holds no state of its own, and the two
 * chains do not depend on each other.
 */
#include "audio/AudioClip.h"
#include "runner/RunnerTypes.h"
#include "render/Light.h"
#include "runner/AnimationManager.h"
#include "runner/Controller.h"
#include "scene/TypeRegistry.h"

// Nothing here happens at static initialisation: the entries exist once this function has run, so
// it has to run before a scene file that names these types is read.
void registerRunnerTypes() {
    auto& r = TypeRegistry::instance();

    // The string and the member pointer are separate. Renaming a member in C++ stops this from
    // compiling, while a changed string still compiles and alters the name that lookups see.
    r.add<Controller>("Controller")
        .field("DistSwipe", &Controller::DistSwipe)
        .field("jumpVelocity", &Controller::jumpVelocity)
        .field("keyboard", &Controller::keyboard)
        .field("swipeSound", &Controller::swipeSound)
        .field("l1", &Controller::l1)
        .field("kover", &Controller::kover)
        .field("magObj", &Controller::magObj)
        .field("magObj2", &Controller::magObj2)
        .field("gameOv", &Controller::gameOv)
        .op("Left", &Controller::Left)
        .op("Right", &Controller::Right)
        .op("iJump", &Controller::iJump)
        .op("iRoll", &Controller::iRoll);

    // Several names differ only in their first letter: run, roll and dead are data members, while
    // Run, Roll and Dead are methods. The capital decides which one is meant.
    r.add<AnimationManager>("AnimationManager")
        .field("run", &AnimationManager::run)
        .field("turnLeft", &AnimationManager::turnLeft)
        .field("turnRight", &AnimationManager::turnRight)
        .field("jumpUp", &AnimationManager::jumpUp)
        .field("jumpLoop", &AnimationManager::jumpLoop)
        .field("jumpDown", &AnimationManager::jumpDown)
        .field("roll", &AnimationManager::roll)
        .field("slide", &AnimationManager::slide)
        .field("needles", &AnimationManager::needles)
        .field("dead", &AnimationManager::dead)
        .field("fly", &AnimationManager::fly)
        .field("flyLeft", &AnimationManager::flyLeft)
        .field("flyRight", &AnimationManager::flyRight)
        .field("flyUp", &AnimationManager::flyUp)
        .op("Run", &AnimationManager::Run)
        .op("Jump", &AnimationManager::Jump)
        .op("JumpSecond", &AnimationManager::JumpSecond)
        .op("JumpLoop", &AnimationManager::JumpLoop)
        .op("TurnLeft", &AnimationManager::TurnLeft)
        .op("TurnRight", &AnimationManager::TurnRight)
        .op("Roll", &AnimationManager::Roll)
        .op("Slide", &AnimationManager::Slide)
        .op("Dead", &AnimationManager::Dead)
        .op("JumpBetman", &AnimationManager::JumpBetman)
        .op("JumpBetman2", &AnimationManager::JumpBetman2)
        .op("Needles", &AnimationManager::Needles)
        .op("FlyUpper", &AnimationManager::FlyUpper)
        .op("Flying", &AnimationManager::Flying)
        .op("fLeft", &AnimationManager::fLeft)
        .op("fRight", &AnimationManager::fRight);
}
