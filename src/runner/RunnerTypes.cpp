/*
 * Ties the names used in scene files to the members and methods of the runner's components, so
 * that a loaded scene can fill in a component's settings and call its operations by name. One call
 * to registerRunnerTypes does it all: it takes the shared TypeRegistry, adds a type, then chains
 * field for data members and op for methods onto what add returns. The strings are the contract
 * with the scenes, while the member pointers are checked by the compiler, so a C++ member may be
 * renamed freely as long as its string stays the same.
 */
#include "audio/AudioClip.h"
#include "runner/RunnerTypes.h"
#include "render/Light.h"
#include "render/Texture.h"
#include "runner/AnimationManager.h"
#include "runner/Controller.h"
#include "runner/GraceBlink.h"
#include "runner/Tutorial.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "scene/TypeRegistry.h"

void registerRunnerTypes() {
    auto& r = TypeRegistry::instance();

    // Kept in a variable, unlike the other types, because a loop over kPowerUps has to add fields
    // in the middle of the chain. Each row gives two names and two member pointers, so a new
    // power-up row is registered without a change here.
    auto controller = r.add<Controller>("Controller");
    // DistSwipe must not be zero: Tutorial divides the hero's sw by it to find his lane, so an sw
    // of -3 with a DistSwipe of 3 is lane -1.
    controller.field("DistSwipe", &Controller::DistSwipe)
        .field("jumpVelocity", &Controller::jumpVelocity)
        .field("keyboard", &Controller::keyboard)
        .field("swipeSound", &Controller::swipeSound)
        .field("raycast", &Controller::raycast)
        .field("coinSound", &Controller::coinSound)
        .field("prefCoinDie", &Controller::prefCoinDie);
    // Each power-up's pick-up sound and effect, under the names its row gives.
    for (const PowerUp& p : kPowerUps)
        controller.field(std::string(p.soundSetting), p.sound).field(std::string(p.effectSetting), p.effect);
    controller.field("magObj", &Controller::magObj)
        .field("magObj2", &Controller::magObj2)
        .field("botLeft", &Controller::botLeft)
        .field("botRight", &Controller::botRight)
        .field("kover", &Controller::kover)
        .field("koverGo", &Controller::koverGo)
        .field("KoverText1", &Controller::KoverText1)
        .field("KoverText2", &Controller::KoverText2)
        .field("KoverText3", &Controller::KoverText3)
        .field("l1", &Controller::l1)
        .field("dieRaycastUp", &Controller::dieRaycastUp)
        .field("dieRaycastDown", &Controller::dieRaycastDown)
        .field("playerDie", &Controller::playerDie)
        .field("dieSound", &Controller::dieSound)
        .field("saveButton", &Controller::saveButton)
        .field("saveButtonBG", &Controller::saveButtonBG)
        .field("gameOv", &Controller::gameOv)
        .op("Left", &Controller::Left)
        .op("Right", &Controller::Right)
        .op("iJump", &Controller::iJump)
        .op("iRoll", &Controller::iRoll)
        .op("BoteOn", &Controller::BoteOn)
        .op("fLy", &Controller::fLy)
        .op("Kolyan", &Controller::Kolyan)
        .op("DieTru", &Controller::DieTru)
        .op("NoSaved", &Controller::NoSaved)
        .op("SavedLife", &Controller::SavedLife);

    // The hero is not a field here, since Tutorial::start finds him by the Player tag. Most of
    // these references may stay unset, as the code tests them before use.
    r.add<Tutorial>("Tutorial")
        .field("panel", &Tutorial::panel)
        .field("caption", &Tutorial::caption)
        .field("purpose", &Tutorial::purpose)
        .field("gesture", &Tutorial::gesture)
        .field("arrow", &Tutorial::arrow)
        .field("finger", &Tutorial::finger)
        .field("arrowSideways", &Tutorial::arrowSideways)
        .field("arrowUp", &Tutorial::arrowUp)
        .field("arrowDown", &Tutorial::arrowDown)
        .field("keys", &Tutorial::keys)
        .field("cap1", &Tutorial::cap1)
        .field("cap2", &Tutorial::cap2)
        .field("cap1Label", &Tutorial::cap1Label)
        .field("cap2Label", &Tutorial::cap2Label)
        .op("Skip", &Tutorial::Skip);

    // Several names differ only in the case of their first letter: run is a field and Run an
    // operation, and likewise roll and Roll. A scene has to spell them exactly.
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

    // The range of 0 to 1 belongs to faded, the field named just before it.
    r.add<GraceBlink>("GraceBlink").field("faded", &GraceBlink::faded).range(0, 1);
}
