#pragma once

// Registers the component types of the wardrobe shop (src/shop) for the scene files.
void registerShopTypes();
