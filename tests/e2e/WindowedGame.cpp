/*
 * Brings up the engine in a real window for each test and drives it by pushing SDL events. SetUp
 * registers types, resets the process-wide state, installs the modules and then opens the saves
 * and the build list; TearDown closes the store and resets that state again. The input helpers
 * push an event and run frames themselves, so its effect can be checked as soon as they return.
 */
#include "WindowedGame.h"

#include <cstdlib>

#include <SDL.h>

#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "audio/AudioListener.h"
#include "core/RunState.h"
#include "core/SaveSystem.h"
#include "game/GameRegistry.h"
#include "input/Input.h"
#include "prefs/PrefStore.h"
#include "render/QualitySettings.h"
#include "render/RenderSystem.h"
#include "scene/Layers.h"
#include "scene/SceneObject.h"
#include "scene/TypeRegistry.h"
#include "time/Random.h"
#include "ui/UiRect.h"

void WindowedGame::SetUp() {
    EngineFixture::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (scripts/test starts Xvfb)";
    // Static because the registration outlives a single test: it runs once per process, however
    // many tests use the fixture.
    static bool registered = false;
    if (!registered) {
        registerPlatformTypes();
        registerGameTypes();
        registered = true;
    }
    std::string error;
    ASSERT_TRUE(Layers::load(sourceContentDir(), error)) << error;
    resetRunState();
    Input::reset();
    AudioListener::reset();
    QualitySettings::reset();
    // A fixed seed starts every test from the same random sequence.
    Random::seed(3);
    AppOptions options;
    installInput(engine(), options);
    installPhysics(engine(), options);
    installAnimation(engine(), options);
    // No sound system: these tests look at the window and listen to no sound (opening and
    // closing the device costs about 50 ms a test).
    ASSERT_TRUE(installRender(engine(), options, error)) << error;
    installUi(engine(), options);
    render = engine().system<RenderSystem>();
    ASSERT_NE(render, nullptr);
    render->setVsync(false);
    ASSERT_TRUE(SaveSystem::start(saves.path(), sourceContentDir(), error)) << error;
    ASSERT_TRUE(engine().loadBuildList(error)) << error;
}

void WindowedGame::TearDown() {
    // The store closes while the engine still stands; the resets come last, so they also wipe
    // whatever the engine's teardown changes.
    PrefStore::close();
    EngineFixture::TearDown();
    Input::reset();
    AudioListener::reset();
    QualitySettings::reset();
    resetRunState();
}

void WindowedGame::resize(int width, int height) {
    SDL_SetWindowSize(render->window(), width, height);
    // The wait ends after 60 frames without failing the test, so a caller that needs the exact
    // size checks Input::screenSize().
    runUntil([&] { return Input::screenSize() == Vec2(static_cast<float>(width), static_cast<float>(height)); }, 60);
    engine().runFrames(2);
}

void WindowedGame::tap(Vec2 at) {
    const Vec2 size = Input::screenSize();
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        // SDL finger positions are fractions of the window: x 270 in a 540-wide window is sent as
        // 0.5.
        e.tfinger.x = at.x / size.x;
        e.tfinger.y = at.y / size.y;
        SDL_PushEvent(&e);
        engine().runFrames(2);
    }
}

void WindowedGame::tapObject(const std::string& path) {
    SceneObject* o = engine().find(path);
    ASSERT_NE(o, nullptr) << path;
    const Rect r = UiRect::rectOf(*o);
    tap(Vec2(r.x + r.width / 2, r.y + r.height / 2));
}

void WindowedGame::key(int sdlScancode) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        // Only the scancode is filled in; keysym.sym stays 0, so a handler that compares key
        // symbols does not see this key.
        e.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
        SDL_PushEvent(&e);
        engine().runFrames(2);
    }
}

std::vector<uint8_t> WindowedGame::pixels(int& width, int& height) const { return render->readPixels(width, height); }

bool WindowedGame::screenshot(const std::filesystem::path& file) const {
    std::string error;
    return render->writeScreenshot(file, error);
}
