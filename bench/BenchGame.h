#pragma once
// The run scene as the game starts it, for the benchmarks that time whole frames of play.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "EngineFixture.h"
#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "audio/AudioListener.h"
#include "core/RunState.h"
#include "core/SaveSystem.h"
#include "game/Bot.h"
#include "input/Input.h"
#include "prefs/PrefStore.h"
#include "scene/Assets.h"
#include "scene/Layers.h"
#include "scene/SceneLoader.h"
#include "scene/SceneObject.h"
#include "time/Random.h"

// One engine with the game's services and its saved state in a folder of its own; the game's
// process-wide state goes back to program start when it ends. The loaded content goes too: the
// sounds kept from an earlier engine's mixer were decoded again at their first play, inside the
// timed frames of the next run (8 sounds, about a tenth of a repetition's instructions), where
// the game decodes them once, while its scene loads.
struct BenchGame {
    TempDir data;
    std::unique_ptr<Engine> engine;
    virtual ~BenchGame() {
        engine.reset();
        PrefStore::close();
        Templates::clear();
        Assets::clear();
        resetRunState();
        Input::reset();
        AudioListener::reset();
    }
};

// Starts the services as App::run does (the renderer only `withRender`; a window and GL when
// `opts.headless` is clear), the saved state, the scene "game" and the bot, seeded with 5 and at
// fixed frames of 1/60 s. A failure ends the benchmark with a line that names `bench`.
inline SceneObject& startBenchGame(BenchGame& g, const char* bench, AppOptions opts, bool withRender) {
    resetRunState();
    Input::reset();
    AudioListener::reset();
    Random::seed(5);
    opts.dataDir = g.data.path();
    opts.bot = true;
    AppOptions::setCurrent(opts);
    std::string error;
    auto fail = [&](const char* what) {
        std::fprintf(stderr, "%s: %s: %s\n", bench, what, error.c_str());
        std::exit(1);
    };
    if (!Layers::load(Assets::contentDir(), error)) fail("layers");
    g.engine = std::make_unique<Engine>();
    Engine& e = *g.engine;
    e.setFixedFrameTime(1.0f / 60.0f);
    if (!e.loadBuildList(error)) fail("build list");
    installInput(e, opts);
    installPhysics(e, opts);
    installAnimation(e, opts);
    installAudio(e, opts);
    if (withRender && !installRender(e, opts, error)) fail("render");
    installUi(e, opts);
    if (!SaveSystem::start(opts.dataDir, Assets::contentDir(), error)) fail("saved state");
    if (!e.loadSceneNow("game", error)) fail("scene 'game'");
    SceneObject& bot = e.createObject("Bot");  // as --bot makes it
    bot.setKeepOnSceneChange(true);
    bot.addComponent<Bot>();
    return bot;
}

// A few seconds of play, then the track at its top speed (it keeps it: the speed steps stop at
// the cap).
inline void playToTopSpeed(Engine& e) {
    e.runSeconds(3.0);
    GenerationState::speed = 14;
    e.runSeconds(1.0);
}

// Frames of play each run benchmark times in one repetition: 30 s of play, each repetition in
// a fresh run. Left to choose its own count Google Benchmark played 10 to 14 minutes of a 14 us
// frame in one repetition and the bot died in it, so the frames measured a dead hero.
constexpr int kRunBenchFrames = 1800;

// Set once a run benchmark found its hero dead: the program then exits with an error.
inline bool& benchHeroDied() {
    static bool died = false;
    return died;
}

// Ends a run benchmark with an error when its hero is dead (a dead run skips most of a frame's
// work, so its figures say nothing about play). True while the hero is alive.
inline bool heroAlive(benchmark::State& state) {
    if (!ControllerState::die) return true;
    benchHeroDied() = true;
    state.SkipWithError("the hero died: these frames measured a dead run");
    return false;
}
