/*
 * Sets up and takes down the world around each test, and gives tests short ways to find, copy and
 * inspect scene objects. Type registration and store settings are done once per process, while
 * modules, preferences, run state and the random seed are set again for each test.
 */
#include "WorldFixture.h"

#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "core/StoreSettings.h"
#include "world/WorldTypes.h"
#include "prefs/DeviceId.h"
#include "prefs/PrefStore.h"
#include "scene/SceneLoader.h"
#include "time/Random.h"

void WorldFixture::SetUp() {
    EngineFixture::SetUp();
    static const bool registered = [] {
        registerPlatformTypes();
        registerWorldTypes();
        return true;
    }();
    (void)registered;
    const AppOptions options;
    installPhysics(engine(), options);
    installAnimation(engine(), options);

    // If the load throws, the static stays uninitialised, so the next SetUp tries again.
    static const bool configured = [] {
        std::string error;
        const auto settings = StoreSettings::load(sourceContentDir(), error);
        if (!settings) throw std::runtime_error(error);
        SPrefs::configure(*settings);
        return true;
    }();
    (void)configured;
    DeviceId::setForTest("world-test-device");
    PrefStore::open(data.path());

    resetRunState();
    Random::seed(20240601);
    useContentDir(fixturesDir() / "world");
}

void WorldFixture::TearDown() {
    // The base teardown runs while the preference store is still open and the run state still
    // holds the test's values.
    EngineFixture::TearDown();
    PrefStore::close();
    resetRunState();
}

SceneObject& WorldFixture::object(const std::string& path) {
    SceneObject* o = engine().find(path);
    // Throwing here lets callers use the reference without a null check.
    if (!o) throw std::runtime_error("no object '" + path + "' in the scene");
    return *o;
}

SceneObject& WorldFixture::copyOf(const std::string& templatePath) {
    return engine().instantiate(Templates::get(templatePath));
}

std::vector<std::string> WorldFixture::activeChildren(const SceneObject& o) {
    std::vector<std::string> names;
    for (SceneObject* c : o.transform().children())
        if (c->activeSelf()) names.push_back(c->name());
    return names;
}
