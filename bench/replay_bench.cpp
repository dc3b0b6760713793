// Replays: what recording costs a headless frame of the run, and how large a minute of play is.
//   build/release/replay_bench
// Fifteen rounds, each in a fresh run with the bot (the plain one: it does not die in these 40 s):
// 600 frames to reach the top speed, then 1800 timed frames at a fixed 1/60 s, without and with
// the recorder in turns, timed by the thread's own processor time (a shared machine's load moves
// the wall clock far more). Prints the median frame of each, the median of the rounds' ratios, and the size of a minute's
// recording at the fixed frame time and with a frame time that changes at every frame (as a
// window's measured ones do).
#include <ctime>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "BenchGame.h"
#include "BenchTiming.h"
#include "core/Replays.h"
#include "game/GameRegistry.h"

namespace {
constexpr int kRounds = 15;
constexpr int kWarmFrames = 600;
constexpr int kTimedFrames = 1800;

double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct Round {
    double microsPerFrame = 0;
    double kbPerMinute = 0;
};

Round play(bool record, bool changingFrameTime) {
    BenchGame g;
    AppOptions opts;
    opts.headless = true;
    startBenchGame(g, "replay_bench", opts, false);
    Engine& e = *g.engine;
    // Both start the run alike (the run's seed and fresh fields come with the scene); only one
    // records its frames.
    Replays::install(e, g.data.path(), [] { return false; });
    std::string error;
    if (!e.loadSceneNow("game", error)) {
        std::fprintf(stderr, "replay_bench: %s\n", error.c_str());
        std::exit(1);
    }
    auto frame = [&](int i) {
        if (changingFrameTime) e.setFixedFrameTime(1.0f / 60.0f * (1.0f + 0.05f * std::sin(static_cast<float>(i))));
        e.tick();
        if (record) Replays::frameDone(e);
    };
    for (int i = 0; i < kWarmFrames; ++i) frame(i);
    GenerationState::speed = 14;
    const double start = threadMicros();
    for (int i = 0; i < kTimedFrames; ++i) frame(kWarmFrames + i);
    Round r;
    r.microsPerFrame = (threadMicros() - start) / kTimedFrames;
    if (ControllerState::die) std::fprintf(stderr, "replay_bench: the hero died, the frames measured a dead run\n");
    Replays::quit();
    if (record) {
        std::error_code ec;
        const double bytes = static_cast<double>(std::filesystem::file_size(Replays::lastFile(), ec));
        const double minutes = Replays::current().result.seconds / 60.0;
        r.kbPerMinute = minutes > 0 ? bytes / 1000.0 / minutes : 0;
    }
    Replays::uninstall();
    return r;
}
}  // namespace

int main() {
    Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
    registerPlatformTypes();
    registerGameTypes();
    std::vector<double> off, on, ratios, size, sizeChanging;
    for (int i = 0; i < kRounds; ++i) {
        const Round a = play(false, false);
        const Round b = play(true, false);
        off.push_back(a.microsPerFrame);
        on.push_back(b.microsPerFrame);
        ratios.push_back(b.microsPerFrame / a.microsPerFrame);
        size.push_back(b.kbPerMinute);
        std::printf("round %d: %.2f us a frame without the recorder, %.2f us with it (%.3f)\n", i + 1, a.microsPerFrame,
                    b.microsPerFrame, b.microsPerFrame / a.microsPerFrame);
    }
    for (int i = 0; i < 3; ++i) sizeChanging.push_back(play(true, true).kbPerMinute);
    std::printf("headless frame: median %.2f us without the recorder, %.2f us with it; median ratio %.3f\n", median(off),
                median(on), median(ratios));
    std::printf("replay size: %.1f KB a minute at a fixed 1/60 s, %.1f KB a minute with a frame time that changes every frame\n",
                median(size), median(sizeChanging));
    return 0;
}
