#include "app/PlatformModules.h"

// Not built yet: the canvas arrives with its own module.
void registerUiTypes() {}
void installUi(Engine&, const AppOptions&) {}
