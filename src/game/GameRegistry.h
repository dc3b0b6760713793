#pragma once

// Registers every component type of the game for the scene files.
void registerGameTypes();

// Each area registers its own components.
void registerRunnerTypes();   // src/runner
void registerWorldTypes();    // src/world
void registerShopTypes();     // src/shop
void registerScreenTypes();   // src/screens
