#pragma once

// Registers every component type of the game for the scene files: the game's own and each
// area's (src/runner, src/world, src/shop, src/screens declare theirs in their own headers).
void registerGameTypes();
