#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The run-mode options of bazaar-dash (the game itself needs none).
struct AppOptions {
    bool headless = false;              // --headless: no window, no GL
    bool bot = false;                   // --bot: the game plays by itself
    std::optional<int> frames;          // --frames N
    std::optional<double> seconds;      // --seconds N (simulated)
    std::optional<float> fixedDt;       // --fixed-dt S
    std::optional<uint64_t> seed;       // --seed N
    std::filesystem::path dataDir;      // --data-dir DIR (default: the player's data folder)
    std::filesystem::path screenshotDir;  // where F12 writes (not an option: App::run sets it)
    std::string scene;                  // --scene NAME (default: build index 0)
    std::filesystem::path screenshot;   // --screenshot FILE (after --frames)
    // The window copies each finished frame aside for a screenshot to read (the game turns it
    // off when no --screenshot will read one).
    bool keepFrames = true;
    std::filesystem::path contentDir;   // --content-dir DIR (default: found beside the executable)
    std::optional<int> quality;         // --quality N, 0 to 5 (overrides the saved level for this run)
    int windowWidth = 540;              // --window WxH: the window's size when it opens
    int windowHeight = 960;
    std::filesystem::path replay;       // --replay FILE: plays a recorded run from its file
    std::optional<float> botSkill;      // --bot-skill S, 0 to 1: the bot plays like a person of that skill
    bool help = false;                  // --help: print the usage and stop

    // Bounds that make every run end in reasonable time.
    static constexpr int kMaxFrames = 100'000'000;       // --frames, and --seconds over the frame time
    static constexpr double kMaxSeconds = 1'000'000.0;  // --seconds (about 11 days)
    static constexpr double kMinFixedDt = 0.0001;        // --fixed-dt, 1 to 10 000 frames a second
    static constexpr int kMaxQuality = 5;
    static constexpr int kMinWindowSide = 160;   // --window: the smallest side the screens fit
    static constexpr int kMaxWindowSide = 16384;

    // False with a message for an unknown option or a bad value. --help stops the parse with
    // `help` set and true.
    static bool parse(int argc, char** argv, AppOptions& out, std::string& error);
    static const char* usage();
    // The options of the running program (set by App::run).
    static const AppOptions& current();
    static void setCurrent(const AppOptions& o);
};
