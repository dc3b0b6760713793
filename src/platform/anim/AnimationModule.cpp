#include "app/PlatformModules.h"

// Not built yet: animation arrives with its own module.
void registerAnimationTypes() {}
void installAnimation(Engine&, const AppOptions&) {}
