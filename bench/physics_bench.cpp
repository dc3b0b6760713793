// Physics step and ray cast costs on a street like the game's: three track blocks of about a
// hundred colliders each (walls, obstacles, ground, coin triggers) and the hero's capsule.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Physics.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "scene/Assets.h"
#include "scene/Layers.h"

namespace {

// Each benchmark builds its own street before its timed loop, so the set-up is not in the figures
// and no benchmark inherits moved blocks. The raw pointers are borrowed from the engine, so use
// them only while it lives.
struct Street {
    std::unique_ptr<Engine> engine;
    std::vector<SceneObject*> blocks;
    SceneObject* hero = nullptr;
    PhysicsWorld* world = nullptr;

    Street() {
        Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
        registerPhysicsTypes();
        std::string error;
        Layers::load(Assets::contentDir(), error);
        engine = std::make_unique<Engine>();
        engine->setFixedFrameTime(0.02f);
        installPhysics(*engine, AppOptions{});
        world = engine->system<PhysicsWorld>();
        const float blockLength = 30.0f;
        // The blocks start at z 0, 30 and 60 and join into a street 90 long. Each holds 1 ground
        // box, 40 house parts, 20 obstacles and 39 coins, 100 colliders in all; with the hero's
        // capsule that makes 301.
        for (int b = 0; b < 3; ++b) {
            SceneObject& block = engine->createObject("Block");
            block.transform().setPosition(Vec3(0, 0, b * blockLength));
            // Hangs one part under the block at a position local to it, so moving the block
            // carries its colliders along. setUp runs before the block takes ownership of the
            // part.
            auto add = [&](const Vec3& pos, auto setUp) {
                auto child = std::make_unique<SceneObject>("Part");
                child->transform().setLocalPosition(pos);
                setUp(*child);
                block.addChild(std::move(child));
            };
            add(Vec3(0, -0.5f, blockLength / 2), [&](SceneObject& o) { o.addComponent<BoxCollider>().setSize(Vec3(9, 1, blockLength)); });
            for (int i = 0; i < 10; ++i) {  // house fronts and awnings on both sides
                for (float side : {-6.0f, 6.0f}) {
                    add(Vec3(side, 2, i * 3.0f + 1.5f), [](SceneObject& o) { o.addComponent<BoxCollider>().setSize(Vec3(2, 4, 2.8f)); });
                    add(Vec3(side * 0.8f, 3, i * 3.0f + 1.5f), [](SceneObject& o) { o.addComponent<BoxCollider>().setSize(Vec3(1, 0.2f, 2.8f)); });
                }
            }
            for (int i = 0; i < 20; ++i) {  // obstacles in the lanes
                // i % 3 - 1 runs through -1, 0 and 1, which puts the lanes at x -2.5, 0 and 2.5.
                const float lane = static_cast<float>(i % 3 - 1) * 2.5f;
                add(Vec3(lane, 0.5f, i * 1.5f), [](SceneObject& o) { o.addComponent<BoxCollider>().setSize(Vec3(1.5f, 1, 0.5f)); });
            }
            for (int i = 0; i < 39; ++i) {  // coin triggers
                const float lane = static_cast<float>(i % 3 - 1) * 2.5f;
                add(Vec3(lane + 1.25f, 1.5f, i * 0.75f), [](SceneObject& o) {  // a column runs through the hero
                    auto& c = o.addComponent<SphereCollider>();
                    c.setTrigger(true);
                    c.setRadius(0.3f);
                });
            }
            blocks.push_back(&block);
        }
        SceneObject& h = engine->createObject("Hero");
        h.setLayer(Layers::nameToLayer("Runa-Hero"));
        // The obstacles are 1.5 wide, so the gap between the middle and right lanes runs from x
        // 0.75 to 1.75. The capsule, with radius 0.35, fills 0.9 to 1.6 and clears both sides by
        // 0.15.
        h.transform().setPosition(Vec3(1.25f, 0.5f, 0.2f));  // between the obstacle lanes
        h.addComponent<Rigidbody>();
        auto& cc = h.addComponent<CapsuleCollider>();
        // Half the height of 1.6, so the capsule's lowest point is at the object's own position.
        cc.setCenter(Vec3(0, 0.8f, 0));
        cc.setRadius(0.35f);
        cc.setHeight(1.6f);
        hero = &h;
        // 50 frames of 0.02 s give the hero one second to drop from y 0.5, so the timed loops do
        // not measure the fall.
        engine->runFrames(50);  // settle on the ground
    }
};

void BM_PhysicsStepStillStreet(benchmark::State& state) {
    Street s;
    for (auto _ : state) s.world->physicsStep(0.02f);
    state.counters["colliders"] = static_cast<double>(s.world->colliderCount());
    state.counters["entries"] = static_cast<double>(s.world->broadphaseEntries());
}
BENCHMARK(BM_PhysicsStepStillStreet)->Unit(benchmark::kMicrosecond);

// The track moves its blocks by transform before every step, as in the game.
void BM_PhysicsStepMovingStreet(benchmark::State& state) {
    Street s;
    // 0.28 a step of 0.02 s is 14 units a second.
    float dz = -0.28f;
    int n = 0;
    for (auto _ : state) {
        for (SceneObject* b : s.blocks) b->transform().translate(Vec3(0, 0, dz), Space::World);
        // 50 steps carry the street 14 units towards negative z and the next 50 bring it back, so
        // ground stays under the hero at z 0.2 however many iterations are run.
        if (++n % 50 == 0) dz = -dz;  // back and forth, so the hero stays on the street
        s.world->physicsStep(0.02f);
    }
    state.counters["colliders"] = static_cast<double>(s.world->colliderCount());
    state.counters["entries"] = static_cast<double>(s.world->broadphaseEntries());
}
BENCHMARK(BM_PhysicsStepMovingStreet)->Unit(benchmark::kMicrosecond);

void BM_RaycastGroundProbe(benchmark::State& state) {
    Street s;
    RaycastHit hit;
    bool found = false;
    for (auto _ : state) {
        found = Physics::raycast(s.hero->transform().position(), Vec3(0, -1, 0), hit, 0.28f);
        benchmark::DoNotOptimize(found);
    }
    // found keeps the result of the last cast. A miss would time a different query, so it is
    // reported as an error instead of a figure.
    if (!found) state.SkipWithError("the ground probe found no ground");
}
BENCHMARK(BM_RaycastGroundProbe)->Unit(benchmark::kMicrosecond);

void BM_RaycastForwardProbe(benchmark::State& state) {
    Street s;
    RaycastHit hit;
    // Worked out once, as nothing steps the world inside the loop. The ray runs along the coin
    // column at x 1.25: the trigger at z 0.75 lies within its reach of 1.
    const Vec3 origin = s.hero->transform().position() + Vec3(0, 1.5f, 0);
    for (auto _ : state) benchmark::DoNotOptimize(Physics::raycast(origin, Vec3(0, 0, 1), hit, 1.0f));
}
BENCHMARK(BM_RaycastForwardProbe)->Unit(benchmark::kMicrosecond);

// A long ray down the street, past many colliders.
void BM_RaycastLong(benchmark::State& state) {
    Street s;
    RaycastHit hit;
    // At x 4 and y 3.5 the ray passes 0.4 above the awnings and 1 inside the house fronts, so no
    // hit cuts it short over the 90 units.
    for (auto _ : state) benchmark::DoNotOptimize(Physics::raycast(Vec3(4, 3.5f, 0), Vec3(0, 0, 1), hit, 90.0f));
}
BENCHMARK(BM_RaycastLong)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
