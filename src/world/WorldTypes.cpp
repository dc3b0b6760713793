#include "world/WorldTypes.h"

#include "scene/TypeRegistry.h"
#include "world/BollAnim.h"
#include "world/CoinRotation.h"
#include "world/DestroyEffect.h"
#include "world/Generation.h"
#include "world/GuardFollow.h"
#include "world/ItemGenerate.h"
#include "world/Magnet.h"
#include "world/PowerUpsGenerate.h"

void registerWorldTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Generation>("Generation")
        .field("blocksPrefabs", &Generation::blocksPrefabs)
        .field("speedAddDistance", &Generation::speedAddDistance)
        .field("speedAdd", &Generation::speedAdd)
        .field("speedMax", &Generation::speedMax)
        .field("BlockCounth", &Generation::BlockCounth)
        .op("AddSpeed", &Generation::AddSpeed);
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
    r.add<ItemGenerate>("ItemGenerate")
        .field("ItemCase1", &ItemGenerate::ItemCase1)
        .field("ItemCase2", &ItemGenerate::ItemCase2)
        .field("ItemCase3", &ItemGenerate::ItemCase3);
    r.add<PowerUpsGenerate>("PowerUpsGenerate").field("PowerUps", &PowerUpsGenerate::PowerUps);
    r.add<Magnet>("Magnet")
        .field("magnetAbsorbPos", &Magnet::magnetAbsorbPos)
        .field("prefCoinDie", &Magnet::prefCoinDie)
        .field("coinSound", &Magnet::coinSound);
    r.add<CoinRotation>("CoinRotation");
    r.add<BollAnim>("BollAnim").field("obj", &BollAnim::obj);
    r.add<DestroyEffect>("DestroyEffect").field("time", &DestroyEffect::time);
}
