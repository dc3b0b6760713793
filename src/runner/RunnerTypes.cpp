#include "game/GameRegistry.h"

void registerRunnerTypes() {}
