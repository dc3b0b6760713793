#include "game/GameRegistry.h"

// The menus and screens come with their own issues.
void registerScreenTypes() {}
