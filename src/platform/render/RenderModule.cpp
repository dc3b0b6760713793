#include "app/PlatformModules.h"

// Not built yet: drawing arrives with its own module.
void registerRenderTypes() {}
bool installRender(Engine&, const AppOptions&, std::string&) { return true; }
