// The drawing pass on a street of 500 mesh renderers under 3 lights, 540 x 960, quality 1, with
// vsync off, against an empty frame (clear and swap only) in the same run. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/render_bench
// Besides Google Benchmark's figures it prints the medians of its own 300-frame runs, the time
// from start to the first drawn frame and the peak memory of the process.
#include <benchmark/benchmark.h>

#include "BenchTiming.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/FrameTimes.h"
#include "app/PlatformModules.h"
#include "log/Log.h"
#include "render/QualitySettings.h"
#include "render/RenderSystem.h"
#include "scene/Assets.h"

namespace {
using Clock = std::chrono::steady_clock;

std::unique_ptr<Engine> engine;
RenderSystem* render = nullptr;

// Houses, stalls, barrels, pots and lamps along a street: 500 renderers over 6 mesh + material pairs.
std::string streetScene() {
    using nlohmann::json;
    json objs = json::array();
    objs.push_back({{"name", "Camera"}, {"position", {0, 3.2, -6.5}}, {"rotation", {14, 0, 0}},
                    {"components", {{{"type", "Camera"}, {"farClip", 150}}}}});
    objs.push_back({{"name", "Sun"}, {"rotation", {50, -30, 0}},
                    {"components", {{{"type", "Light"}, {"kind", "directional"}, {"intensity", 0.9}}}}});
    for (int i = 0; i < 2; ++i)
        objs.push_back({{"name", "Lamp" + std::to_string(i)}, {"position", {i ? 2.5 : -2.5, 2, 6 + 8 * i}},
                        {"components", {{{"type", "Light"}, {"kind", "point"}, {"intensity", 2}, {"range", 8}}}}});
    const char* kinds[][3] = {{"box", "wall", "4"},      {"box", "wood", "1"},        {"cylinder", "wood", "0.7"},
                              {"sphere", "fruit", "0.4"}, {"cone", "pot", "0.5"},      {"capsule", "vase", "0.4"}};
    for (int i = 0; i < 500; ++i) {
        const auto& k = kinds[i % 6];
        const float s = std::stof(k[2]);
        const float x = (i % 2 ? 1.0f : -1.0f) * (1.5f + static_cast<float>(i % 5));
        const float z = static_cast<float>(i / 6) * 0.9f;  // all within quality 1's draw distance
        objs.push_back({{"name", "Item" + std::to_string(i)}, {"position", {x, s / 2, z}}, {"scale", {s, s, s}},
                        {"components", {{{"type", "MeshRenderer"}, {"mesh", k[0]}, {"material", std::string("materials/") + k[1] + ".json"}}}}});
    }
    return json{{"objects", objs}}.dump();
}

}  // namespace

void BM_Street500(benchmark::State& state) {
    const auto started = Clock::now();
    for (auto _ : state) engine->tick();
    state.counters["renderers"] = render->stats().renderers;
    state.counters["drawCalls"] = render->stats().drawCalls;
    state.counters["fps"] = wallFps(state, started);
}
BENCHMARK(BM_Street500)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_EmptyFrame(benchmark::State& state) {
    const auto started = Clock::now();
    for (auto _ : state) render->drawClearOnly();
    state.counters["fps"] = wallFps(state, started);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv) {
    const auto start = Clock::now();
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "render_bench needs a display (run it under xvfb-run)\n");
        return 1;
    }
    Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
    registerRenderTypes();
    engine = std::make_unique<Engine>();
    engine->setFixedFrameTime(1.0f / 60.0f);
    AppOptions opts;
    opts.quality = 1;
    if (const char* q = std::getenv("BD_BENCH_QUALITY")) opts.quality = std::atoi(q);  // other levels, for comparison
    std::string error;
    if (!installRender(*engine, opts, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    render = engine->system<RenderSystem>();
    render->setVsync(false);
    render->keepFrames(false);  // as the game runs without --screenshot
    if (!engine->loadSceneFromText(streetScene(), "bench street", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine->tick();
    const double firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    FrameTimes street;
    for (double us : timesMicros(300, [] { engine->tick(); })) street.add(us / 1000.0);
    const double empty = medianMicros(300, [] { render->drawClearOnly(); }) / 1000.0;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("quality %d (%s), %d renderers in %d draws, %d lights\n", QualitySettings::qualityLevel(),
                QualitySettings::current().name.c_str(), render->stats().renderers, render->stats().drawCalls, render->stats().lights);
    std::printf("street frame: median %.3f ms (%.0f fps), p99 %.3f ms, max %.3f ms; empty %.3f ms; ratio %.2f\n", street.median(),
                1000.0 / street.median(), street.percentile(0.99), street.max(), empty, street.median() / empty);
    std::printf("start to first drawn frame: %.0f ms; peak memory: %.1f MiB\n", firstFrameMs, static_cast<double>(ru.ru_maxrss) / 1024.0);
    benchmark::Shutdown();
    render = nullptr;
    engine.reset();
    return 0;
}
