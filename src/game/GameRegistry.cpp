#include "game/GameRegistry.h"

#include "game/Spinner.h"
#include "scene/TypeRegistry.h"

void registerGameTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Spinner>("Spinner").field("degreesPerSecond", &Spinner::degreesPerSecond).op("Reverse", &Spinner::Reverse);
    registerRunnerTypes();
    registerWorldTypes();
    registerShopTypes();
    registerScreenTypes();
}
