#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/ReplayFile.h"
#include "time/RandomStream.h"

class Engine;

// Records every run and plays recorded ones. A run begins when the run scene comes in: its
// generator is seeded afresh (from the session's seed, or from the date for a daily run)
// and the run's shared fields start from their program-start values, so what the run does
// follows from the file's header and its frames alone. The recording is written when the run
// reaches its results (or the scene is left, or the game quits), between frames: the last run
// as replays/last.bdr, the longest as replays/best.bdr, the day's longest daily run as
// replays/daily-YYYYMMDD.bdr in the data folder.
//
// A replay plays in the run scene with the file's frame times and inputs in place of the
// player's; the saved state is put in a sandbox for it (the run's code saves as it always does,
// and all of it is undone when the replay's scene is left), so watching changes no saved key.
class Replays {
public:
    static constexpr const char* kRunScene = "game";

    // Hooks the engine's scene changes; `runOver` says when the run has reached its results.
    static void install(Engine& engine, const std::filesystem::path& dataDir, std::function<bool()> runOver);
    static void uninstall();

    // Before and after each frame of the loop (the game's hooks). beforeFrame is false while a
    // replay is paused.
    static bool beforeFrame(Engine& engine);
    static void frameDone(Engine& engine);
    // The game quits: a run still being recorded is written as it stands.
    static void quit();

    // The next run is the day's daily run (the menu's button).
    static void startDaily(Engine& engine);
    // The run being recorded is not kept: from now on it does not play as its inputs alone say
    // (the first run's tutorial slows it down to wait for the player), so nothing of it is written.
    static void forgetThisRun();
    // The run in the scene now was forgotten so (its results offer no replay of it).
    static bool runForgotten() { return s().forgotten; }
    // Loads the run scene to watch the replay in `file`; false with the sentence that refuses it
    // (logged as well).
    static bool watch(Engine& engine, const std::filesystem::path& file, std::string& error);
    // For --replay: reads and checks the file before the first scene; the run scene then plays
    // it from the clock the recorded run started at, and a headless game quits at its end.
    static bool prepareFromOptions(const std::filesystem::path& file, bool headless, std::string& error);

    static std::filesystem::path folder();
    static std::filesystem::path lastFile() { return folder() / "last.bdr"; }
    static std::filesystem::path bestFile() { return folder() / "best.bdr"; }
    static std::filesystem::path dailyFile(uint32_t day);
    // Today's date as YYYYMMDD by the device's clock, and the seed of that day's street.
    static uint32_t today();
    static uint64_t dailySeed(uint32_t day);
    // The best distance of today's daily run, from its replay; none before the first.
    static std::optional<float> dailyBest();

    // What is going on now.
    static bool recording() { return s().recording; }
    static bool playing() { return s().playing; }
    static bool paused() { return s().paused; }
    static void setPaused(bool p) { s().paused = p; }
    static bool dailyRun() { return s().runDay != 0; }
    // The replay that is playing: its frames played so far, checks passed and the first frame
    // whose check failed.
    struct Verdict {
        size_t frames = 0;
        size_t checks = 0;
        size_t checksPassed = 0;
        std::optional<size_t> divergedAt;
        double seconds = 0;
        bool ended = false;
    };
    static const Verdict& verdict() { return s().verdict; }
    // The replay playing, or the header and result of the run recorded last (its frames are in
    // its file).
    static const Replay& current() { return s().replay; }
    // The last recording written (for tests and the summary).
    static const std::filesystem::path& lastWritten() { return s().lastWritten; }
    // How many times a run's replay has been kept in this session.
    static int kept() { return s().kept; }

private:
    struct State {
        Engine* engine = nullptr;
        std::filesystem::path dataDir;
        std::function<bool()> runOver;
        // The run being recorded.
        bool recording = false;
        int64_t arrivedAt = -1;  // the frame at whose end the run scene came in
        Replay replay;                      // the header and result recorded, or the replay played
        ReplayFrameWriter recorded;         // the recorded frames as the file will hold them
        std::optional<ReplayFrame> lastFrame;  // the newest, written when the next comes
        double runSeconds = 0;
        uint64_t focusSeen = 0;
        uint32_t runDay = 0;
        bool dailyNext = false;
        bool forgotten = false;  // the run now is not being kept
        // Each plain run's seed, drawn once a run: what the runs before drew of the shared
        // generator (more at a higher frame rate) does not choose the next one's street.
        RandomStream runSeeds;
        // The replay being played.
        bool playing = false;
        bool watchNext = false;
        struct Clock {
            double time;
            int64_t frame;
            float smoothDt;
        };
        std::optional<Clock> liveClock;  // the session's clock when a replay began
        bool quitAtEnd = false;
        bool paused = false;
        size_t frame = 0;
        std::optional<float> liveFrameTime;
        Verdict verdict;
        std::filesystem::path lastWritten;
        int kept = 0;
    };
    static State& s();
    static void sceneArriving(const std::string& name);
    static void beginRecording(uint64_t seed);
    static void beginPlaying();
    static void stopPlaying();
    static void finishRecording(bool finished);
    static void feedFrame();
    static uint32_t checksumNow(Engine& engine);
};
