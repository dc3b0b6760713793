/*
 * Forwards the engine's start to blockStart(), which each concrete spawner implements.
 */
#include "world/BlockSpawner.h"

void BlockSpawner::start() { blockStart(); }
