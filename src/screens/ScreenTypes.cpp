#include "screens/ScreenTypes.h"

// The menus and screens come with their own issues.
void registerScreenTypes() {}
