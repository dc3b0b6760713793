#include "game/GameRegistry.h"

void registerWorldTypes() {}
