#include "app/PlatformModules.h"

// Not built yet: input arrives with its own module.
void installInput(Engine&, const AppOptions&) {}
