/*
 * Gives each game test a headless engine with the game's types, layer names and a save store of
 * its own, starting from reset run state and a fixed random seed. SetUp builds this on the base
 * fixture, and TearDown closes the store and resets the shared state before the base fixture
 * finishes. A test then loads a scene by name, and the street helpers need one that has a Track
 * with a Generation. They work on the live block queue, so they change the blocks that stand at
 * the time of the call.
 */
#include "GameFixture.h"

#include <iterator>
#include <list>

#include "ads/HouseAdNetwork.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "audio/AudioListener.h"
#include "core/RunState.h"
#include "core/SaveSystem.h"
#include "game/GameRegistry.h"
#include "input/Input.h"
#include "physics/SphereCollider.h"
#include "prefs/PrefStore.h"
#include "scene/Layers.h"
#include "scene/SceneLoader.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "scene/TypeRegistry.h"
#include "time/Random.h"
#include "world/Generation.h"

namespace {
void registerEverything() {
    // Tests in one process share the registered types, so later calls do nothing.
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
    if (advertsTouched_) HouseAdNetwork::get().reset();
    PrefStore::close();
    Input::reset();
    AudioListener::reset();
    resetRunState();
    EngineFixture::TearDown();
}

void GameFixture::loadScene(const std::string& name) {
    std::string error;
    // A failed assertion leaves only this function; the calling test carries on unless it checks
    // for the failure itself.
    ASSERT_TRUE(engine().loadSceneNow(name, error)) << error;
}

// Starts a new engine within one test without starting the save store again, so a caller wanting
// empty saves must clear them itself.
void GameFixture::restart(uint64_t seed) {
    // The old engine goes first: assigning the new one directly would construct it while the old
    // one still lived.
    engine_.reset();
    Templates::clear();
    resetRunState();
    Input::reset();
    Random::seed(seed);
    engine_ = std::make_unique<Engine>();
    engine_->setFixedFrameTime(kFrameTime);
    installHeadless(*engine_);
}

namespace {
const char* const kVariants[] = {"Geo/Variant1", "Geo/Variant2", "Geo/Variant3"};

const std::list<Ref<SceneObject>>* streetBlocks(Engine& engine) {
    SceneObject* track = engine.find("Track");
    Generation* generation = track ? track->getComponent<Generation>() : nullptr;
    return generation ? &generation->queue() : nullptr;
}
}  // namespace

void GameFixture::emptyStreet() {
    const auto* blocks = streetBlocks(engine());
    ASSERT_NE(blocks, nullptr) << "no street";
    for (const auto& block : *blocks)
        if (SceneObject* b = block.get())
            for (const char* v : kVariants)
                if (SceneObject* variant = b->transform().find(v)) variant->setActive(false);
}

// Counts blocks from zero at the front of the queue and leaves the other blocks alone, so clear
// them with emptyStreet first. A null result can come after variants or obstacles have already
// been hidden.
SceneObject* GameFixture::onlyObstacle(size_t block, const std::string& variant, const std::string& name) {
    const auto* blocks = streetBlocks(engine());
    if (!blocks || block >= blocks->size()) return nullptr;
    SceneObject* on = std::next(blocks->begin(), static_cast<std::ptrdiff_t>(block))->get();
    if (!on) return nullptr;
    for (const char* v : kVariants)
        if (SceneObject* other = on->transform().find(v)) other->setActive(v == variant);
    SceneObject* shown = on->transform().find(variant);
    if (!shown) return nullptr;
    for (SceneObject* o : shown->transform().children()) o->setActive(o->name() == name);
    return shown->transform().find(name);
}

SceneObject& GameFixture::carpetAhead() {
    SceneObject* hero = engine().findWithTag("Player");
    const Vec3 at = hero ? hero->transform().position() : Vec3(0.0f);
    SceneObject& carpet = engine().createObject("Carpet");
    carpet.setTag("jetPuck");
    // The offset is in world axes: a hero at (1, 0, 10) puts the carpet at (1, 0.8, 10.7).
    carpet.transform().setPosition(at + Vec3(0.0f, 0.8f, 0.7f));
    auto& trigger = carpet.addComponent<SphereCollider>();
    trigger.setTrigger(true);
    trigger.setRadius(0.2f);
    return carpet;
}

void GameFixture::unpacedAdverts() {
    HouseAdNetwork::get().reset();
    HouseAdNetwork::get().holdPacing({0.0f, 0});
    // Tells TearDown to reset the shared network, so the held pacing does not reach the next test.
    advertsTouched_ = true;
}
