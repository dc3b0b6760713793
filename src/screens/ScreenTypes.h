#pragma once

// Registers the component types of the menus and screens (src/screens) for the scene files.
void registerScreenTypes();
