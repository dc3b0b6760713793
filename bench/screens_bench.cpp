// The screens as a player meets them, in the real window at 540 x 960, quality 1, vsync off:
//   - start to the menu's first drawn frame: the engine services up (window included), the saved
//     state opened, the menu scene built and drawn once;
//   - menu to the first frame of the run: the start button's operation, the loading screen and
//     the background load, up to the first drawn frame of the run scene;
//   - a drawn menu frame against an empty frame (clear and swap only) in the same run;
//   - the peak memory of a launch, menu, run, menu play-through.
//       xvfb-run -a -s "-screen 0 1280x1024x24" build/release/screens_bench
// Each start-up figure is the median of five fresh starts; frame figures are medians of 300.
#include "BenchTiming.h"

#include <sys/resource.h>

#include <chrono>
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
#include "game/GameRegistry.h"
#include "input/Input.h"
#include "prefs/PrefStore.h"
#include "render/QualitySettings.h"
#include "render/RenderSystem.h"
#include "scene/Assets.h"
#include "scene/Layers.h"
#include "scene/SceneLoader.h"
#include "scene/SceneObject.h"
#include "screens/MainMenu.h"
#include "screens/PauseMenu.h"
#include "time/Random.h"

namespace {
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point a) { return std::chrono::duration<double, std::milli>(Clock::now() - a).count(); }

struct Game {
    TempDir data;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    ~Game() {
        engine.reset();
        PrefStore::close();
        Templates::clear();
        Assets::clear();
        resetRunState();
        Input::reset();
        AudioListener::reset();
        QualitySettings::reset();
    }
};

[[noreturn]] void fail(const std::string& what, const std::string& error) {
    std::fprintf(stderr, "screens_bench: %s: %s\n", what.c_str(), error.c_str());
    std::exit(1);
}

// As App::run does it, up to the menu's first drawn frame; `ms` is how long that took.
std::unique_ptr<Game> launch(double& ms) {
    const auto t0 = Clock::now();
    auto g = std::make_unique<Game>();
    resetRunState();
    Input::reset();
    AudioListener::reset();
    Random::seed(5);
    AppOptions opts;
    opts.quality = 1;
    opts.dataDir = g->data.path();
    AppOptions::setCurrent(opts);
    std::string error;
    if (!Layers::load(Assets::contentDir(), error)) fail("layers", error);
    g->engine = std::make_unique<Engine>();
    Engine& e = *g->engine;
    if (!e.loadBuildList(error)) fail("build list", error);
    installInput(e, opts);
    installPhysics(e, opts);
    installAnimation(e, opts);
    installAudio(e, opts);
    if (!installRender(e, opts, error)) fail("window", error);
    installUi(e, opts);
    g->render = e.system<RenderSystem>();
    g->render->setVsync(false);
    if (!SaveSystem::start(opts.dataDir, Assets::contentDir(), error)) fail("saved state", error);
    if (!e.loadSceneNow(e.buildScenes().front(), error)) fail("menu", error);
    const auto before = g->render->framesDrawn();
    while (g->render->framesDrawn() == before) e.tick();
    ms = msSince(t0);
    return g;
}

// From the start button to the first drawn frame of the run.
double menuToRun(Game& g) {
    Engine& e = *g.engine;
    auto* menu = e.find("Menu")->getComponent<MainMenu>();
    const auto t0 = Clock::now();
    menu->StartGame();
    while (e.scene().name() != "game") e.tick();
    const auto before = g.render->framesDrawn();
    while (g.render->framesDrawn() == before) e.tick();
    return msSince(t0);
}

long peakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}
}  // namespace

int main() {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "screens_bench: needs a display (run under xvfb-run)\n");
        return 1;
    }
    Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
    registerPlatformTypes();
    registerGameTypes();

    {
        // The play-through first, so the peak is its own: a run played by the bot for 20 s of
        // game time, then back to the menu.
        double start = 0;
        auto g = launch(start);
        Engine& e = *g->engine;
        SceneObject& bot = e.createObject("Bot");
        bot.setKeepOnSceneChange(true);
        bot.addComponent<Bot>();
        e.setFixedFrameTime(1.0f / 60.0f);
        menuToRun(*g);
        e.runSeconds(20.0);
        e.find("HUD")->getComponent<PauseMenu>()->MainMenu();
        e.runFrames(60);
        std::printf("peak memory of launch, menu, run, menu: %.1f MiB (scene now '%s')\n", peakKilobytes() / 1024.0,
                    e.scene().name().c_str());
    }
    std::vector<double> starts, runs;
    for (int i = 0; i < 5; ++i) {
        double start = 0;
        auto g = launch(start);
        starts.push_back(start);
        runs.push_back(menuToRun(*g));
    }
    std::printf("start to the menu's first drawn frame: median %.1f ms (of 5)\n", median(starts));
    std::printf("menu to the run's first drawn frame (loading screen included): median %.1f ms (of 5)\n", median(runs));

    double start = 0;
    auto g = launch(start);
    Engine& e = *g->engine;
    e.runFrames(30);
    const double drawn = medianMicros(300, [&] { e.tick(); }) / 1000.0;
    const double empty = medianMicros(300, [&] { g->render->drawClearOnly(); }) / 1000.0;
    std::printf("quality %d (%s): median menu frame %.3f ms, empty frame %.3f ms; ratio %.2f (the UI %s)\n", QualitySettings::qualityLevel(),
                QualitySettings::current().name.c_str(), drawn, empty, drawn / empty,
                g->render->uiFromLayer() ? "laid over from its layer" : "drawn straight");

    return 0;
}
