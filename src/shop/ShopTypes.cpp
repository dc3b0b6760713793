#include "shop/ShopTypes.h"

// The wardrobe shop comes with its own issue.
void registerShopTypes() {}
