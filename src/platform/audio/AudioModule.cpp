/*
 * Makes sound sources usable by the engine, as a registered type with fields and operations, and
 * adds the system that drives them.
 */
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "scene/TypeRegistry.h"

void registerAudioTypes() {
    TypeRegistry::instance()
        .add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

void installAudio(Engine& engine, const AppOptions& options) {
    // Installing twice keeps the first system; the constructor throws while another one is
    // current.
    if (!engine.system<AudioSystem>()) engine.addSystem(std::make_unique<AudioSystem>(options));
}
