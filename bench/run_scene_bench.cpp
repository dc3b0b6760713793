// The run scene "game" as it ships, set up as the game sets itself up, with the bot playing and
// the track at its top speed:
//   - one headless frame (every component and the physics, no window);
//   - one block swap of the real content: the frame that destroys a block and copies one of
//     content/templates/blocks in its place, beside the same frame without the swap;
//   - with a display, one drawn frame at 540 x 960, quality 1, vsync off, against an empty frame
//     (clear and swap only) in the same run:
//       xvfb-run -a -s "-screen 0 1280x1024x24" build/release/run_scene_bench
//     (BD_BENCH_QUALITIES="0,1,5" draws those quality levels one after the other).
// Besides Google Benchmark's figures it prints the medians of its own 300-frame runs, and for a
// drawn frame its 99th percentile and maximum, all by the wall clock. Every figure comes from a
// live run: each benchmark starts a fresh one and plays a fixed count of frames, and one whose
// hero died stops with an error (the program then exits with 1).
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/FrameTimes.h"
#include "app/PlatformModules.h"
#include "audio/AudioListener.h"
#include "core/RunState.h"
#include "core/SaveSystem.h"
#include "game/Bot.h"
#include "game/GameRegistry.h"
#include "input/Input.h"
#include "physics/PhysicsWorld.h"
#include "prefs/PrefStore.h"
#include "render/QualitySettings.h"
#include "render/RenderSystem.h"
#include "scene/Assets.h"
#include "scene/Layers.h"
#include "scene/SceneLoader.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "time/Random.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kBlocks = 6;  // content/templates/blocks/Block1..6.json

// One running game: its engine, its data folder and, with a window, its drawing system.
struct Run : BenchGame {
    RenderSystem* render = nullptr;
    bool windowed = false;
};

std::unique_ptr<Run> run;

// As App::run and main() do it, then a few seconds of play before the track is set to its
// top speed (it keeps it there: the speed steps stop at the cap).
struct SpareBlock;
void forgetSpare();
std::unique_ptr<Run> startRun(bool windowed) {
    forgetSpare();
    run.reset();  // one engine at a time: the game's state is process-wide
    auto r = std::make_unique<Run>();
    r->windowed = windowed;
    AppOptions opts;
    opts.headless = !windowed;
    opts.quality = 1;
    startBenchGame(*r, "run_scene_bench", opts, true);
    Engine& e = *r->engine;
    if (windowed) {
        r->render = e.system<RenderSystem>();
        r->render->setVsync(false);
        r->render->keepFrames(false);  // as the game runs without --screenshot
    }
    playToTopSpeed(e);
    return r;
}

// Every benchmark of run frames plays a run of its own, started afresh at each repetition.
Run& freshRun(bool windowed) {
    run = startRun(windowed);
    return *run;
}

SceneObject& blockTemplate(int k) { return Templates::get("templates/blocks/Block" + std::to_string(k) + ".json"); }


// A spare block far to the side of the street, away from the hero, the camera and the track's
// queue: swapping it as the track swaps its blocks (the block that leaves kept aside, the new
// one made from a kept copy) costs what the track's own swap costs without disturbing the run.
struct SpareBlock {
    Ref<SceneObject> block;
    int objects = 0;
    void swap(Engine& e, int k) {
        if (block) e.destroyKeeping(*block, blockTemplate(k));
        block = Ref<SceneObject>(&e.instantiateReusing(blockTemplate(k), Vec3(500.0f, 0.0f, 60.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f)));
    }
    // The copy's object count (walks the whole scene: kept out of the timed loops).
    void count(Engine& e, int k) {
        if (block) e.destroyKeeping(*block, blockTemplate(k));
        e.tick();
        const size_t before = e.liveObjectCount();
        swap(e, k);
        objects = static_cast<int>(e.liveObjectCount() - before);
    }
};
SpareBlock spare;
void forgetSpare() { spare = {}; }

}  // namespace

void BM_HeadlessFrame(benchmark::State& state) {
    Engine& e = *freshRun(false).engine;
    for (auto _ : state) e.tick();
    state.counters["objects"] = static_cast<double>(e.liveObjectCount());
    heroAlive(state);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond)->Iterations(kRunBenchFrames)->Repetitions(5)->ReportAggregatesOnly(true);

// The frame beside a spare block, without a swap: the base the swap frames compare with.
void BM_FrameBesideSpareBlock(benchmark::State& state) {
    Engine& e = *freshRun(false).engine;
    spare.swap(e, 1);
    e.tick();
    for (auto _ : state) e.tick();
    heroAlive(state);
}
BENCHMARK(BM_FrameBesideSpareBlock)->Unit(benchmark::kMicrosecond)->Iterations(kRunBenchFrames)->Repetitions(5)->ReportAggregatesOnly(true);

// Destroy the spare block and copy template Block<k> in its place, then the frame.
void BM_FrameWithBlockSwap(benchmark::State& state) {
    Engine& e = *freshRun(false).engine;
    const int k = static_cast<int>(state.range(0));
    spare.swap(e, k);
    e.tick();
    for (auto _ : state) {
        spare.swap(e, k);
        e.tick();
    }
    if (!heroAlive(state)) return;
    spare.count(e, k);
    state.counters["blockObjects"] = spare.objects;
}
BENCHMARK(BM_FrameWithBlockSwap)->DenseRange(1, kBlocks)->Unit(benchmark::kMicrosecond)->Iterations(kRunBenchFrames)->Repetitions(5)->ReportAggregatesOnly(true);

// Where a swap of Block<k> goes, each part's median over the loop in its own counter (us):
// "copy" the copy of the template outside the scene, "enter" its entry into the scene (awake and
// onEnable of what is active), "frameIn" the frame after it came in (its starts, its colliders
// joining the world) and "frameOut" the frame that destroys it, both over "frame", a frame
// with neither.
void BM_BlockSwapParts(benchmark::State& state) {
    Engine& e = *freshRun(false).engine;
    const int k = static_cast<int>(state.range(0));
    std::vector<double> copy, enter, frameIn, frameOut, frame;
    auto since = [](Clock::time_point a) { return std::chrono::duration<double, std::micro>(Clock::now() - a).count(); };
    for (auto _ : state) {
        auto t = Clock::now();
        std::unique_ptr<SceneObject> tree = cloneTree(blockTemplate(k));
        copy.push_back(since(t));
        tree->transform().setLocalPosition(Vec3(500.0f, 0.0f, 60.0f));
        t = Clock::now();
        SceneObject& block = e.scene().addRoot(std::move(tree));
        enter.push_back(since(t));
        t = Clock::now();
        e.tick();
        frameIn.push_back(since(t));
        t = Clock::now();
        e.tick();
        frame.push_back(since(t));
        e.destroy(block);
        t = Clock::now();
        e.tick();
        frameOut.push_back(since(t));
    }
    const double base = median(frame);
    state.counters["copy"] = median(copy);
    state.counters["enter"] = median(enter);
    state.counters["frameIn"] = median(frameIn) - base;
    state.counters["frameOut"] = median(frameOut) - base;
    state.counters["frame"] = base;
    heroAlive(state);
}
// Three frames a swap: 900 frames, 15 s of play a repetition.
BENCHMARK(BM_BlockSwapParts)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond)->Iterations(kRunBenchFrames / 6)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_DrawnFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    Run& r = freshRun(true);
    const auto started = Clock::now();
    for (auto _ : state) r.engine->tick();
    state.counters["renderers"] = r.render->stats().renderers;
    state.counters["drawCalls"] = r.render->stats().drawCalls;
    state.counters["triangles"] = r.render->stats().triangles;
    state.counters["fps"] = wallFps(state, started);
    heroAlive(state);
}
// 10 s of play: 2 to 4 s of wall time at the rates the drawn frame runs at.
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime();

void BM_EmptyFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    if (!run || !run->windowed) run = startRun(true);  // any window will do: nothing is played
    Run& r = *run;
    const auto started = Clock::now();
    for (auto _ : state) r.render->drawClearOnly();
    state.counters["fps"] = wallFps(state, started);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv) {
    Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
    registerPlatformTypes();
    registerGameTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Our own medians, each in a fresh run; a run whose hero died is reported as an error.
    auto died = [](const char* what) {
        if (!ControllerState::die) return false;
        std::fprintf(stderr, "run_scene_bench: the hero died during %s: its figures measured a dead run\n", what);
        benchHeroDied() = true;
        return true;
    };
    run = startRun(false);
    {
        Engine& e = *run->engine;
        const double headless = medianMicros(300, [&] { e.tick(); });
        const PhysicsWorld& physics = *e.system<PhysicsWorld>();
        if (!died("the headless frames"))
            std::printf("headless frame: %.1f us (%zu objects, %zu colliders in %zu broadphase entries)\n", headless, e.liveObjectCount(),
                        physics.colliderCount(), physics.broadphaseEntries());
    }
    for (int k = 1; k <= kBlocks; ++k) {
        run = startRun(false);
        Engine& e = *run->engine;
        // The template copied a few times first, so the swaps measured pay no first-use costs.
        for (int i = 0; i < 10; ++i) {
            spare.swap(e, k);
            e.tick();
        }
        spare.count(e, k);
        const double plain = medianMicros(300, [&] { e.tick(); });
        const double swapped = medianMicros(300, [&] {
            spare.swap(e, k);
            e.tick();
        });
        std::vector<double> copies;
        for (int i = 0; i < 100; ++i) {
            e.destroyKeeping(*spare.block, blockTemplate(k));
            const auto a = Clock::now();
            spare.block = Ref<SceneObject>(&e.instantiateReusing(blockTemplate(k), Vec3(500.0f, 0.0f, 60.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f)));
            copies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
            e.tick();
        }
        if (died("the block swaps")) break;
        std::printf("Block%d (%d objects): frame with the swap %.1f us, without %.1f us: the swap costs %.1f us (the new block alone %.1f us)\n", k,
                    spare.objects, swapped, plain, swapped - plain, median(copies));
    }
    spare = {};
    if (std::getenv("DISPLAY")) {
        run = startRun(true);
        RenderSystem& render = *run->render;
        const double empty = medianMicros(300, [&] { render.drawClearOnly(); }) / 1000.0;
        std::printf("empty frame (clear and swap): %.3f ms\n", empty);
        // BD_BENCH_QUALITIES="0,1,5" measures those levels one after the other in this run.
        std::vector<int> levels{1};
        if (const char* list = std::getenv("BD_BENCH_QUALITIES")) {
            levels.clear();
            for (const char* c = list; *c;) {
                char* end = nullptr;
                levels.push_back(static_cast<int>(std::strtol(c, &end, 10)));
                c = *end ? end + 1 : end;
            }
        }
        for (int level : levels) {
            QualitySettings::setQualityLevel(level);
            run->engine->runFrames(30);
            FrameTimes t;
            const double cpuBefore = processCpuMs();
            for (double us : timesMicros(300, [&] { run->engine->tick(); })) t.add(us / 1000.0);
            const double cpuPerFrame = (processCpuMs() - cpuBefore) / 300.0;
            if (died("the drawn frames")) break;
            std::printf("quality %d (%s), %d renderers in %d draws of %d triangles, %d lights\n", QualitySettings::qualityLevel(),
                        QualitySettings::current().name.c_str(), render.stats().renderers, render.stats().drawCalls, render.stats().triangles,
                        render.stats().lights);
            if (render.stats().shadowCasters > 0)
                std::printf("  sun's shadow map %d texels a side: %d casters, %d triangles\n", QualitySettings::current().shadowResolution,
                            render.stats().shadowCasters, render.stats().shadowTriangles);
            std::printf("  drawn frame: median %.3f ms (%.0f fps), p99 %.3f ms, max %.3f ms; %.2f x empty; CPU of all threads %.2f ms a frame\n",
                        t.median(), 1000.0 / t.median(), t.percentile(0.99), t.max(), t.median() / empty, cpuPerFrame);
            // The same frames with every fragment counted instead of shaded.
            render.setDebugView(DebugView::Overdraw, 1.0f / 255.0f);
            const double counting = medianMicros(100, [&] { run->engine->tick(); }) / 1000.0;
            const OverdrawStats& o = render.overdraw();
            if (o.pixels)
                std::printf("  overdraw: %.2f fragments a pixel (%.2f a covered pixel), %.0f %% of pixels shaded twice or more, at most %d; "
                            "counting frame %.3f ms\n",
                            o.perPixel(), o.perCovered(), 100.0 * o.twoOrMore / o.pixels, o.maxPerPixel, counting);
            else
                std::printf("  counting frame %.3f ms (not counted with multisampling)\n", counting);
            render.setDebugView(DebugView::None);
        }
    }
    benchmark::Shutdown();
    spare = {};
    run.reset();
    return benchHeroDied() ? 1 : 0;
}
