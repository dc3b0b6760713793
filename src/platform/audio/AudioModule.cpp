#include "app/PlatformModules.h"

// Not built yet: audio arrives with its own module.
void registerAudioTypes() {}
void installAudio(Engine&, const AppOptions&) {}
