/*
 * Gathers the modules' type registrations into one call.
 */
#include "app/PlatformModules.h"

void registerPlatformTypes() {
    registerPhysicsTypes();
    registerAnimationTypes();
    registerAudioTypes();
    registerRenderTypes();
    registerUiTypes();
    registerAdsTypes();
}
