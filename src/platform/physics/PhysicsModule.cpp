#include "app/PlatformModules.h"

// Not built yet: physics arrives with its own module.
void registerPhysicsTypes() {}
void installPhysics(Engine&, const AppOptions&) {}
