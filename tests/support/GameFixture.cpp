#include "GameFixture.h"

#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "audio/AudioListener.h"
#include "core/RunState.h"
#include "core/SaveSystem.h"
#include "game/GameRegistry.h"
#include "input/Input.h"
#include "prefs/PrefStore.h"
#include "scene/Layers.h"
#include "scene/SceneLoader.h"
#include "scene/TypeRegistry.h"
#include "time/Random.h"

namespace {
void registerEverything() {
    static bool done = false;
    if (done) return;
    registerPlatformTypes();
    registerGameTypes();
    done = true;
}

void installHeadless(Engine& engine) {
    AppOptions options;
    options.headless = true;
    installInput(engine, options);
    installPhysics(engine, options);
    installAnimation(engine, options);
    // No sound system: these tests listen to no sound, and opening and closing the device (even
    // SDL's dummy one) costs about 50 ms a test. Sources then play nothing, as with no device.
    installUi(engine, options);
}
}  // namespace

void GameFixture::SetUp() {
    EngineFixture::SetUp();
    registerEverything();
    std::string error;
    ASSERT_TRUE(Layers::load(sourceContentDir(), error)) << error;
    resetRunState();
    Input::reset();
    AudioListener::reset();
    Random::seed(1);
    installHeadless(engine());
    ASSERT_TRUE(SaveSystem::start(saves.path(), sourceContentDir(), error)) << error;
}

void GameFixture::TearDown() {
    PrefStore::close();
    Input::reset();
    AudioListener::reset();
    resetRunState();
    EngineFixture::TearDown();
}

void GameFixture::loadScene(const std::string& name) {
    std::string error;
    ASSERT_TRUE(engine().loadSceneNow(name, error)) << error;
}

void GameFixture::restart(uint64_t seed) {
    engine_.reset();
    Templates::clear();
    resetRunState();
    Input::reset();
    Random::seed(seed);
    engine_ = std::make_unique<Engine>();
    engine_->setFixedFrameTime(kFrameTime);
    installHeadless(*engine_);
}
