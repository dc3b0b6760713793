#pragma once

// Registers the component types of the track and its scenery (src/world) for the scene files.
void registerWorldTypes();
