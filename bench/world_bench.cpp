// The track's block swap: destroy the oldest block and copy a template of 60 objects (colliders,
// triggers, animation players, spawners) at the far end, as the track does once a block has
// fallen behind. Each iteration is one whole frame of a scene holding three such blocks, so the
// swap is timed together with what it costs the physics step and the spawners' starts; the
// frame without a swap is measured beside it for comparison.
#include <deque>

#include <benchmark/benchmark.h>

#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "world/WorldTypes.h"
#include "scene/Assets.h"
#include "scene/SceneLoader.h"
#include "time/Random.h"

namespace {

constexpr float kLength = 30.0f;

struct Track {
    Engine engine;
    SceneObject* block = nullptr;
    std::deque<Ref<SceneObject>> blocks;
    float tailEnd = 0;

    Track() {
        static const bool registered = [] {
            registerPlatformTypes();
            registerWorldTypes();
            return true;
        }();
        (void)registered;
        Random::seed(7);
        Assets::setContentDir(std::string(BD_TEST_FIXTURES) + "/world");
        engine.setFixedFrameTime(0.02f);  // one physics step per frame
        installPhysics(engine, AppOptions{});
        installAnimation(engine, AppOptions{});
        block = &Templates::get("templates/bench_block.json");
        for (int i = 0; i < 3; ++i) append();
        engine.runFrames(3);
    }
    void append() {
        blocks.emplace_back(&engine.instantiate(*block, Vec3(0.0f, 0.0f, tailEnd), Quat(1.0f, 0.0f, 0.0f, 0.0f)));
        tailEnd += kLength;
    }
    void swap() {
        engine.destroy(*blocks.front());
        blocks.pop_front();
        append();
    }
};

void BM_FrameWithBlockSwap(benchmark::State& state) {
    Track track;
    for (auto _ : state) {
        track.swap();
        track.engine.tick();
    }
    state.counters["objects"] = static_cast<double>(track.engine.liveObjectCount());
}

void BM_FrameWithoutSwap(benchmark::State& state) {
    Track track;
    for (auto _ : state) track.engine.tick();
}

}  // namespace

BENCHMARK(BM_FrameWithBlockSwap)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithoutSwap)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
