/*
 * Describes the world components to the shared TypeRegistry, so that they can be handled by name.
 * Each add call opens one type, and the chained calls attach member pointers to it: field for
 * data, range for the limits of the field just before it, op for a method. The strings are
 * separate from the C++ names: renaming a member breaks the build here, but the string stays as it
 * was and has to be kept in step with its users by hand.
 */
#include "world/WorldTypes.h"

#include "audio/AudioClip.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "scene/TypeRegistry.h"
#include "world/BollAnim.h"
#include "world/BonusRoadDown.h"
#include "world/ChangeLightFence.h"
#include "world/CoinRotation.h"
#include "world/DestroyEffect.h"
#include "world/Footsteps.h"
#include "world/Generation.h"
#include "world/GuardFollow.h"
#include "world/ItemGenerate.h"
#include "world/Magnet.h"
#include "world/PowerUpsGenerate.h"
#include "world/RotateQuads.h"
#include "world/sController.h"

void registerWorldTypes() {
    auto& r = TypeRegistry::instance();
    // The range of 1 to 5 on BlockCounth matters to start(), which lays that many blocks; at 0 the
    // queue would stay empty and recycle() would return at once. Distance, speed and isStart
    // belong to GenerationState and are not registered.
    r.add<Generation>("Generation")
        .field("blocksPrefabs", &Generation::blocksPrefabs)
        .field("speedAddDistance", &Generation::speedAddDistance)
        .field("speedAdd", &Generation::speedAdd).range(0, 100)
        .field("speedMax", &Generation::speedMax).range(0, 100)
        .field("BlockCounth", &Generation::BlockCounth).range(1, 5)
        .op("AddSpeed", &Generation::AddSpeed);
    // Working state such as timer, posCamera, shake, xx and yy is registered along with the
    // settings.
    r.add<GuardFollow>("GuardFollow")
        .field("target", &GuardFollow::target)
        .field("angle", &GuardFollow::angle)
        .field("distance", &GuardFollow::distance)
        .field("height", &GuardFollow::height)
        .field("timer", &GuardFollow::timer)
        .field("anim", &GuardFollow::anim)
        .field("asr", &GuardFollow::asr)
        .field("posCamera", &GuardFollow::posCamera)
        .field("angleCam", &GuardFollow::angleCam)
        .field("shake", &GuardFollow::shake)
        .field("xx", &GuardFollow::xx)
        .field("yy", &GuardFollow::yy)
        .op("Reset", &GuardFollow::Reset)
        .op("ActiveShake", &GuardFollow::ActiveShake);
    // The private flag n is left out, since awake() overwrites it from isStart.
    r.add<ItemGenerate>("ItemGenerate")
        .field("ItemCase1", &ItemGenerate::ItemCase1)
        .field("ItemCase2", &ItemGenerate::ItemCase2)
        .field("ItemCase3", &ItemGenerate::ItemCase3);
    r.add<PowerUpsGenerate>("PowerUpsGenerate").field("PowerUps", &PowerUpsGenerate::PowerUps);
    // Only the settings are listed: start() looks up the sound source by its tag, and
    // onTriggerStay() fills in the coin being drawn.
    r.add<Magnet>("Magnet")
        .field("magnetAbsorbPos", &Magnet::magnetAbsorbPos)
        .field("prefCoinDie", &Magnet::prefCoinDie)
        .field("coinSound", &Magnet::coinSound);
    r.add<CoinRotation>("CoinRotation");
    r.add<BollAnim>("BollAnim").field("obj", &BollAnim::obj);
    r.add<DestroyEffect>("DestroyEffect").field("time", &DestroyEffect::time);
    // The working fields ok, ok2, xPos and yPos are public but not registered, so the sway begins
    // from their initial values in the header.
    r.add<sController>("sController")
        .field("blocksMaterialList", &sController::blocksMaterialList)
        .field("moveX", &sController::moveX)
        .field("moveY", &sController::moveY)
        .field("distance", &sController::distance);
    r.add<Footsteps>("Footsteps")
        .field("AudioController", &Footsteps::AudioController)
        .field("way", &Footsteps::way)
        .field("wood", &Footsteps::wood)
        .field("material", &Footsteps::material);
    r.add<BonusRoadDown>("BonusRoadDown")
        .field("parentTran", &BonusRoadDown::parentTran)
        .field("timeFall", &BonusRoadDown::timeFall)
        .field("timeDownStart", &BonusRoadDown::timeDownStart)
        .field("timeDownEnd", &BonusRoadDown::timeDownEnd)
        .field("timeDownTrap", &BonusRoadDown::timeDownTrap)
        .field("speedDownStart", &BonusRoadDown::speedDownStart)
        .field("speedDownEnd", &BonusRoadDown::speedDownEnd)
        .field("speedDownTrap", &BonusRoadDown::speedDownTrap)
        .field("percentPlay", &BonusRoadDown::percentPlay)
        .op("StartTrap", &BonusRoadDown::StartTrap);
    r.add<ChangeLightFence>("ChangeLightFence")
        .field("lightRed", &ChangeLightFence::lightRed)
        .field("lightGreen", &ChangeLightFence::lightGreen)
        .field("lightYellow", &ChangeLightFence::lightYellow)
        .field("timeChange", &ChangeLightFence::timeChange)
        .field("lightRedNow", &ChangeLightFence::lightRedNow)
        .op("UpdateNewLight", &ChangeLightFence::UpdateNewLight);
    r.add<RotateQuads>("RotateQuads").field("speedRotate", &RotateQuads::speedRotate);
}
