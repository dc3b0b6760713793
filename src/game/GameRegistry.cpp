/*
 * Fills the shared type registry with the names, fields and operations that scene data can refer
 * to: first the three components of this folder, then those of each area through that area's own
 * register function.
 */
#include "game/GameRegistry.h"

#include "game/Bot.h"
#include "game/GameBot.h"
#include "game/Spinner.h"
#include "runner/RunnerTypes.h"
#include "screens/ScreenTypes.h"
#include "shop/ShopTypes.h"
#include "world/WorldTypes.h"
#include "scene/TypeRegistry.h"

void registerGameTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Spinner>("Spinner").field("degreesPerSecond", &Spinner::degreesPerSecond).op("Reverse", &Spinner::Reverse);
    r.add<Bot>("Bot").field("lookAhead", &Bot::lookAhead).field("decideEvery", &Bot::decideEvery);
    r.add<GameBot>("GameBot").field("thinkEvery", &GameBot::thinkEvery).field("shopEvery", &GameBot::shopEvery);
    registerRunnerTypes();
    registerWorldTypes();
    registerShopTypes();
    registerScreenTypes();
}
