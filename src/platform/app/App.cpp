#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Engine.h"
#include "app/FrameTimes.h"
#include "app/PlatformModules.h"
#include "app/ProcessMemory.h"
#include "app/UserFolders.h"
#include "lang/Lang.h"
#include "log/Log.h"
#include "prefs/PrefStore.h"
#include "scene/Assets.h"
#include "scene/ContentFile.h"
#include "scene/Layers.h"
#include "time/Random.h"
#include "time/Time.h"

namespace {
// A headless run with no limit given stops after this much simulated time.
constexpr double kDefaultHeadlessSeconds = 30.0;
constexpr double kProgressEverySeconds = 10.0;
}  // namespace

int App::run(int argc, char** argv, const GameHooks& givenHooks) {
#ifdef __EMSCRIPTEN__
    // The browser's frames run after this has returned to the page, and the page's runtime then
    // frees this stack frame: what the frames use is kept in statics there.
    static const GameHooks hooks = givenHooks;
#define BD_KEPT static
#else
    const GameHooks& hooks = givenHooks;
#define BD_KEPT
#endif
    BD_KEPT AppOptions opts;
    std::string error;
    if (!AppOptions::parse(argc, argv, opts, error)) {
        std::cerr << "bazaar-dash: " << error << "\n" << AppOptions::usage() << "\n";
        return 2;
    }
    if (opts.help) {
        std::cout << AppOptions::usage() << "\n";
        return 0;
    }
    Assets::setContentDir(opts.contentDir.empty() ? Assets::findContentDir(argc > 0 ? argv[0] : nullptr) : opts.contentDir);
    const UserFolders folders =
        opts.dataDir.empty() ? UserFolders::forDesktop(!opts.headless) : UserFolders::inOne(opts.dataDir);
    opts.dataDir = folders.data;
    opts.screenshotDir = folders.screenshots;
    {
        std::error_code ec;
        std::filesystem::create_directories(opts.dataDir, ec);
        std::filesystem::create_directories(folders.state, ec);
        Log::openFile(folders.state);
    }
    // The finished frame is copied aside only when a screenshot will read it.
    opts.keepFrames = !opts.screenshot.empty();
    // The languages before anything is drawn: the player's choice, else the system's.
    Lang::loadCatalogs(Lang::findDir(Assets::contentDir()) / "locale");
    Lang::start(opts.dataDir);
    if (folders.olderSaves) Log::line("Saves found in the folder of an earlier version, used there: " + folders.data.string());
    AppOptions::setCurrent(opts);
    if (opts.seed) Random::seed(*opts.seed);

    registerPlatformTypes();
    if (hooks.registerTypes) hooks.registerTypes();
    if (!Layers::load(Assets::contentDir(), error)) {
        std::cerr << "bazaar-dash: " << error << "\n";
        return 1;
    }

    BD_KEPT Engine engine;
    if (opts.fixedDt) engine.setFixedFrameTime(*opts.fixedDt);
    else if (opts.headless) engine.setFixedFrameTime(1.0f / 60.0f);
    if (!engine.loadBuildList(error)) {
        std::cerr << "bazaar-dash: " << error << "\n";
        return 1;
    }
    installInput(engine, opts);
    installPhysics(engine, opts);
    installAnimation(engine, opts);
    installAudio(engine, opts);
    if (!installRender(engine, opts, error)) {
        std::cerr << "bazaar-dash: " << error << "\n";
        return 1;
    }
    installUi(engine, opts);
    if (hooks.start && !hooks.start(opts, error)) {
        std::cerr << "bazaar-dash: " << error << "\n";
        return 1;
    }

    if (hooks.engineReady && !hooks.engineReady(engine, opts, error)) {
        std::cerr << "bazaar-dash: " << error << "\n";
        return 1;
    }
    std::string sceneName = hooks.firstScene ? hooks.firstScene() : std::string();
    if (sceneName.empty()) sceneName = opts.scene;
    if (sceneName.empty()) {
        if (engine.buildScenes().empty()) {
            std::cerr << "bazaar-dash: content/build.json lists no scenes\n";
            return 1;
        }
        sceneName = engine.buildScenes().front();
    }
    if (Engine::sceneFile(sceneName).empty()) {
        std::cerr << "bazaar-dash: '" << ContentFile::excerpt(sceneName) << "' is not a scene name\n";
        return 1;
    }
    if (!engine.loadSceneNow(sceneName, error)) {
        std::cerr << "bazaar-dash: scene '" << ContentFile::excerpt(sceneName) << "' does not load: "
                  << ContentFile::excerpt(error, 2000) << "\n";
        return 1;
    }
    if (hooks.sceneReady) hooks.sceneReady(engine, opts);

    BD_KEPT std::optional<double> secondsLimit = opts.seconds;
    // A replay ends by itself when its frames are over.
    if (opts.headless && !opts.frames && !secondsLimit && opts.replay.empty()) secondsLimit = kDefaultHeadlessSeconds;
    BD_KEPT double nextProgress = kProgressEverySeconds;
    BD_KEPT const bool report = opts.headless || opts.frames || secondsLimit;

    using Clock = std::chrono::steady_clock;
    BD_KEPT auto last = Clock::now();
    BD_KEPT int64_t frames = 0;
    BD_KEPT FrameTimes frameTimes;
    BD_KEPT size_t peakObjects = engine.liveObjectCount();
#ifdef __EMSCRIPTEN__
    // In the browser the page's animation frames run the frames, one call each: the loop's body
    // below is the desktop's, once (its `continue` goes on to the next frame, its `break` ends).
    static std::function<bool()> webFrame;
    webFrame = [&]() -> bool {
        if (engine.quitRequested()) return false;
        for (bool first = true;; first = false) {
            if (!first) return true;
#else
    while (!engine.quitRequested()) {
#endif
        if (opts.frames && frames >= *opts.frames) break;
        if (secondsLimit && Time::time() + 1e-9 >= *secondsLimit) break;
        const auto now = Clock::now();
        const float measured = std::chrono::duration<float>(now - last).count();
        last = now;
        if (hooks.beforeFrame && !hooks.beforeFrame(engine)) {
            engine.redraw();
            continue;
        }
        engine.tick(measured);
        frameTimes.add(std::chrono::duration<double, std::milli>(Clock::now() - now).count());
        ++frames;
        if (hooks.frameDone) hooks.frameDone(engine);
        if (!report) continue;
        const size_t objects = engine.liveObjectCount();
        peakObjects = std::max(peakObjects, objects);
        if (Time::time() + 1e-9 >= nextProgress) {
            std::cout << fmt::format("progress: {:.1f} s, {} frames, {} objects, {:.1f} MB resident{}", Time::time(),
                                     frames, objects, static_cast<double>(ProcessMemory::residentBytes()) / 1e6,
                                     hooks.progress ? hooks.progress() : std::string())
                      << std::endl;
            nextProgress += kProgressEverySeconds;
        }
    }
#ifdef __EMSCRIPTEN__
        return false;
    };
    emscripten_set_main_loop(
        [] {
            if (webFrame()) return;
            emscripten_cancel_main_loop();
            // The run is over (the quit operation): what a normal quit keeps is kept, and the
            // page, which cannot close itself, says so and offers the game again.
            if (hooks.quit) hooks.quit();
            PrefStore::close();
            Log::closeFile();
            EM_ASM({ if (Module.onGameEnded) Module.onGameEnded(); });
        },
        0, 1);
    return 0;
#endif
#undef BD_KEPT

    int rc = 0;
    if (!opts.screenshot.empty()) {
        const std::string shotError = "no window to take a screenshot of (use it without --headless)";
        bool any = false;
        std::string why;
        engine.forEachSystem([&](EngineSystem& sys) {
            std::string e;
            if (!any && sys.writeScreenshot(opts.screenshot, e)) any = true;
            if (!e.empty()) why = e;
        });
        if (!any) {
            std::cerr << "bazaar-dash: screenshot not written: " << (why.empty() ? shotError : why) << "\n";
            rc = 1;
        }
    }

    if (hooks.quit) hooks.quit();
    if (rc == 0 && hooks.exitCode) rc = hooks.exitCode();
    nlohmann::json summary;
    if (report) {
        summary = {{"frames", frames},
                   {"seconds", std::round(Time::time() * 1000.0) / 1000.0},
                   {"objects", engine.liveObjectCount()},
                   {"peakObjects", peakObjects},
                   {"peakResidentMB", std::round(static_cast<double>(ProcessMemory::peakResidentBytes()) / 1e5) / 10.0},
                   {"scene", engine.scene().name()},
                   {"frameMs", frameTimes.summary()}};
        if (hooks.summary) hooks.summary(summary);
    }
    // A normal quit (window closed, quit operation, the run's end) keeps the player's progress.
    PrefStore::close();
    if (report) {
        // Counted last, so a failure while closing shows too.
        summary["errors"] = Log::errorCount();
        std::cout << summary.dump() << std::endl;
    }
    Log::closeFile();
    // The process ends with this engine: the sound stops with it, and the device closes with
    // the process rather than after SDL's audio thread next wakes up.
    engine.forEachSystem([](EngineSystem& system) { system.processEnding(); });
    return rc;
}
