#pragma once

// Registers every component type of the game for the scene files.
void registerGameTypes();
