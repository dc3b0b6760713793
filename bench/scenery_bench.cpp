// What the scenery effects cost in the run scene as it ships, headless, with the bot playing at
// the top speed:
//   - the sway step alone (two property writes on each of the street's bending materials);
//   - a whole headless frame with the scenery effects (sway, footsteps, traps, fence lights,
//     turning stars) on, against the same frames with them switched off.
// Besides Google Benchmark's figures it prints the medians of its own 300-frame runs.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "BenchTiming.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "audio/AudioListener.h"
#include "core/RunState.h"
#include "core/SaveSystem.h"
#include "game/Bot.h"
#include "game/GameRegistry.h"
#include "input/Input.h"
#include "prefs/PrefStore.h"
#include "scene/Assets.h"
#include "scene/Layers.h"
#include "scene/SceneLoader.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "time/Random.h"
#include "world/BonusRoadDown.h"
#include "world/ChangeLightFence.h"
#include "world/Footsteps.h"
#include "world/RotateQuads.h"
#include "world/sController.h"

namespace {

std::unique_ptr<BenchGame> run;

// Set up as the game sets itself up, a few seconds of play, then the top speed; `fresh` starts
// a new run even when one is going.
Engine& game(bool fresh = false) {
    if (run && !fresh) return *run->engine;
    run.reset();  // one engine at a time: the game's state is process-wide
    run = std::make_unique<BenchGame>();
    AppOptions opts;
    opts.headless = true;
    opts.quality = 1;
    startBenchGame(*run, "scenery_bench", opts, true);
    playToTopSpeed(*run->engine);
    return *run->engine;
}

void forEachObject(SceneObject& o, const std::function<void(SceneObject&)>& f) {
    f(o);
    for (SceneObject* c : o.transform().children()) forEachObject(*c, f);
}

// Switches every scenery effect of the live scene on or off (blocks made later keep theirs on).
void sceneryEnabled(Engine& e, bool on) {
    for (const auto& root : e.scene().roots())
        forEachObject(*root, [on](SceneObject& o) {
            for (Component* c : o.getComponents<Component>())
                if (dynamic_cast<sController*>(c) || dynamic_cast<Footsteps*>(c) || dynamic_cast<BonusRoadDown*>(c) ||
                    dynamic_cast<ChangeLightFence*>(c) || dynamic_cast<RotateQuads*>(c))
                    c->setEnabled(on);
        });
}

sController& sway(Engine& e) {
    for (const auto& root : e.scene().roots())
        if (auto* s = root->getComponent<sController>()) return *s;
    std::fprintf(stderr, "scenery_bench: no sway in the run scene\n");
    std::exit(1);
}

}  // namespace

void BM_SwayStep(benchmark::State& state) {
    sController& s = sway(game());
    for (auto _ : state) s.update();
    state.counters["materials"] = static_cast<double>(s.blocksMaterialList.size());
}
BENCHMARK(BM_SwayStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HeadlessFrame(benchmark::State& state) {
    Engine& e = game(true);
    sceneryEnabled(e, state.range(0) != 0);
    for (auto _ : state) e.tick();
    heroAlive(state);
    sceneryEnabled(e, true);
}
BENCHMARK(BM_HeadlessFrame)->Arg(1)->Arg(0)->ArgName("scenery")->Unit(benchmark::kMicrosecond)->Iterations(kRunBenchFrames)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
    registerPlatformTypes();
    registerGameTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Our own medians: 300 frames each way, alternating, five times, in a fresh run.
    Engine& e = game(true);
    std::vector<double> on, off;
    for (int k = 0; k < 5; ++k) {
        sceneryEnabled(e, true);
        on.push_back(medianMicros(300, [&] { e.tick(); }));
        sceneryEnabled(e, false);
        off.push_back(medianMicros(300, [&] { e.tick(); }));
    }
    sceneryEnabled(e, true);
    if (ControllerState::die) {
        std::fprintf(stderr, "scenery_bench: the hero died during the frames on and off: they measured a dead run\n");
        return 1;
    }
    const double a = median(on), b = median(off);
    std::printf("headless frame median: scenery on %.1f us, off %.1f us, ratio %.3f; sway step %.2f us\n", a, b, a / b,
                medianMicros(1001, [&] { sway(e).update(); }));
    run.reset();
    return benchHeroDied() ? 1 : 0;
}
