// Replays: what recording costs a headless frame of the run, how large a minute of play is, and
// what the run's frame costs without the bot's own work.
//   build/release/replay_bench
// Fifteen rounds, each in a fresh run with the bot (the plain one: it does not die in these 40 s):
// 600 frames to reach the top speed, then 1800 timed frames at a fixed 1/60 s, without and with
// the recorder in turns, timed by the thread's own processor time (a shared machine's load moves
// the wall clock far more). Prints the median frame of each, the median of the rounds' ratios, and the size of a minute's
// recording at the fixed frame time and with a frame time that changes at every frame (as a
// window's measured ones do). Then five rounds of a run recorded with the bot and the same run
// played back from its recording with the bot taken out (the hero moves by the recorded
// swipes, alive as in the recording): the frame without the bot's look-ahead, its rays and its
// choices, frame for frame the same play.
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
// The bot's run, recorded, then played back from the recording without the bot: the same 1800
// frames after the first 600 timed in each (by the thread's processor time). The street runs at
// the speed the run reaches by itself (setting it by hand is no input a recording keeps).
struct Replayed {
    double withBot = 0, withoutBot = 0;
    bool sound = false;  // the playback followed the recording and the hero lived
};
Replayed playBack() {
    Replayed out;
    std::filesystem::path file;
    TempDir keep;
    {
        BenchGame g;
        AppOptions opts;
        opts.headless = true;
        startBenchGame(g, "replay_bench", opts, false);
        Engine& e = *g.engine;
        Replays::install(e, g.data.path(), [] { return false; });
        std::string error;
        if (!e.loadSceneNow("game", error)) {
            std::fprintf(stderr, "replay_bench: %s\n", error.c_str());
            std::exit(1);
        }
        auto frame = [&] {
            e.tick();
            Replays::frameDone(e);
        };
        for (int i = 0; i < kWarmFrames; ++i) frame();
        const double start = threadMicros();
        for (int i = 0; i < kTimedFrames; ++i) frame();
        out.withBot = (threadMicros() - start) / kTimedFrames;
        const bool alive = !ControllerState::die;
        Replays::quit();
        file = keep.path() / "run.bdr";
        if (alive) std::filesystem::copy_file(Replays::lastWritten(), file);
        Replays::uninstall();
        if (!alive) return out;
    }
    BenchGame g;
    AppOptions opts;
    opts.headless = true;
    SceneObject& bot = startBenchGame(g, "replay_bench", opts, false);
    Engine& e = *g.engine;
    bot.setActive(false);  // never plays a frame
    e.destroy(bot);
    Replays::install(e, g.data.path(), [] { return false; });
    std::string error;
    if (!Replays::watch(e, file, error)) {
        std::fprintf(stderr, "replay_bench: %s\n", error.c_str());
        std::exit(1);
    }
    auto frame = [&] {
        Replays::beforeFrame(e);
        e.tick();
        Replays::frameDone(e);
    };
    while (!Replays::playing()) frame();  // the run scene comes in
    while (Replays::verdict().frames < static_cast<size_t>(kWarmFrames)) frame();
    const double start = threadMicros();
    for (int i = 0; i < kTimedFrames; ++i) frame();
    out.withoutBot = (threadMicros() - start) / kTimedFrames;
    const Replays::Verdict& v = Replays::verdict();
    out.sound = !ControllerState::die && !v.divergedAt && v.checksPassed == v.checks && v.checks > 0;
    Replays::uninstall();
    return out;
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
    std::vector<double> withBot, withoutBot;
    for (int i = 0; i < 5; ++i) {
        const Replayed r = playBack();
        if (!r.sound) {
            std::fprintf(stderr, "replay_bench: round %d: the playback left the recorded run or the hero died\n", i + 1);
            return 1;
        }
        withBot.push_back(r.withBot);
        withoutBot.push_back(r.withoutBot);
        std::printf("played back %d: %.2f us a frame with the bot, %.2f us the same frames without it\n", i + 1, r.withBot,
                    r.withoutBot);
    }
    std::printf("run frame without the bot: median %.2f us (with the bot %.2f us)\n", median(withoutBot), median(withBot));
    return 0;
}
