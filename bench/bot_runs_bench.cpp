// The bot at the default settings: 20 seeded runs of the run scene "game", headless at 60 frames
// a second, each until the hero dies or ten minutes have passed. Prints each run's length, its
// coins, and the median and the shortest run:
//   build/release/bot_runs_bench
// BD_BOT_SKILL=S plays the bot at that skill (0 to 1) instead, as --bot-skill S does.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "audio/AudioListener.h"
#include "core/RunState.h"
#include "core/SaveSystem.h"
#include "game/Bot.h"
#include "game/GameBot.h"
#include "game/GameRegistry.h"
#include "input/Input.h"
#include "prefs/PrefStore.h"
#include "scene/Assets.h"
#include "scene/Layers.h"
#include "scene/SceneLoader.h"
#include "scene/SceneObject.h"
#include "time/Random.h"

namespace {
constexpr int kSeeds = 20;
constexpr int kFramesPerSecond = 60;
constexpr double kLongest = 600.0;  // seconds

// play fills this by position, so its brace list must keep the order of these fields. died stays
// false when a run reaches the time cap.
struct Result {
    double seconds = 0.0;
    int coins = 0;
    float metres = 0.0f;
    bool died = false;
};

// Plays one run from start to end. The process-wide state is reset first and the saved state gets
// a temporary folder of its own, so the coins of one seed do not carry over into the next.
Result play(uint64_t seed) {
    TempDir data;
    resetRunState();
    Input::reset();
    AudioListener::reset();
    Random::seed(seed);
    AppOptions opts;
    opts.headless = true;
    opts.dataDir = data.path();
    opts.bot = true;
    // strtof gives 0 for text that holds no number, so such a value plays at skill 0.
    if (const char* skill = std::getenv("BD_BOT_SKILL")) opts.botSkill = std::strtof(skill, nullptr);
    opts.seed = seed;
    AppOptions::setCurrent(opts);
    std::string error;
    Result res;
    {
        // The inner block ends the engine before the preference store closes and the templates are
        // cleared below.
        Engine e;
        e.setFixedFrameTime(1.0f / kFramesPerSecond);
        if (!Layers::load(Assets::contentDir(), error) || !e.loadBuildList(error)) {
            std::fprintf(stderr, "bot_runs_bench: %s\n", error.c_str());
            std::exit(1);
        }
        installInput(e, opts);
        installPhysics(e, opts);
        installAnimation(e, opts);
        installAudio(e, opts);
        installUi(e, opts);
        if (!SaveSystem::start(opts.dataDir, Assets::contentDir(), error) || !e.loadSceneNow("game", error)) {
            std::fprintf(stderr, "bot_runs_bench: %s\n", error.c_str());
            std::exit(1);
        }
        SceneObject& bot = e.createObject("Bot");  // as --bot makes it
    bot.addComponent<Bot>();
    bot.addComponent<GameBot>();
        int frames = 0;
        // The cap counts simulated frames, not wall time: 600 s at 60 frames a second is 36000
        // ticks.
        while (!ControllerState::die && frames < kLongest * kFramesPerSecond) {
            e.tick();
            ++frames;
        }
        // The cast keeps the fraction that integer division would drop: 5430 frames give 90.5 s.
        res = {frames / static_cast<double>(kFramesPerSecond), ControllerState::coinCount, GenerationState::Distance,
               ControllerState::die};
    }
    PrefStore::close();
    Templates::clear();
    return res;
}
}  // namespace

int main() {
    Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
    registerPlatformTypes();
    registerGameTypes();
    std::vector<double> lengths;
    std::vector<double> coins;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        const Result r = play(static_cast<uint64_t>(seed));
        std::printf("seed %2d: %6.1f s%s, %5.0f m, %5d coins\n", seed, r.seconds, r.died ? "" : " (alive at the end)",
                    r.metres, r.coins);
        lengths.push_back(r.seconds);
        coins.push_back(r.coins);
    }
    // The two lists are sorted apart, so an index no longer names the same seed in both; the rows
    // by seed are already printed.
    std::sort(lengths.begin(), lengths.end());
    std::sort(coins.begin(), coins.end());
    // Averages the two middle values, so it needs sorted input and an even count that is not zero:
    // 20 seeds take v[9] and v[10]. Keep kSeeds even.
    const auto med = [](const std::vector<double>& v) { return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0; };
    std::printf("bot over %d seeds: median run %.1f s, shortest %.1f s, median coins %.0f (runs capped at %.0f s)\n", kSeeds,
                med(lengths), lengths.front(), med(coins), kLongest);
    return 0;
}
