/*
 * Drives a background scene load from the drawing pass. The first onGui() starts the _Start()
 * routine, which polls the shared async record once a frame, while later passes read its progress
 * for the bar. A failure leaves text in error_, which switches onGui() to the error caption and
 * lets update() take the way back.
 */
#include "screens/LoadScene.h"

#include <fmt/format.h>

#include "app/Engine.h"
#include "input/Input.h"
#include "lang/Lang.h"
#include "log/Log.h"
#include "scene/GuiPainter.h"

void LoadScene::onGui(GuiPainter& gui) {
    const Vec2 size = gui.screenSize();
    const int W = static_cast<int>(size.x);
    const int H = static_cast<int>(size.y);
    if (TextureBackground) gui.drawTexture(Rect{0, 0, static_cast<float>(W), static_cast<float>(H)}, TextureBackground);
    const float left = static_cast<float>(W / 2 - 300);
    // Integer divisions: a height of 720 gives 240 + 360 + 55 = 655.
    const float top = static_cast<float>(H / 3 + H / 2 + 55);
    // Tested before isLoading, which is false again after a failure; otherwise the last branch
    // would start the load anew.
    if (!error_.empty()) {
        gui.label(Rect{left, top - 20, 512, 30}, Lang::compose(N_("Cannot load \"{}\""), {levelName}), 24, Vec4(1.0f, 0.45f, 0.35f, 1.0f));
        gui.label(Rect{left, top + 14, 512, 30}, N_("Tap to go back"), 20);
        return;
    }
    if (isLoading) {
        gui.label(Rect{static_cast<float>(W / 2 - 20), static_cast<float>(H / 3 + H / 2 + 35), 512, 30}, N_("Loading..."));
        gui.drawTexture(Rect{left, top, 512, 10}, backgroundBar);
        // No record exists until _Start() has asked the engine, so the bar is empty until then;
        // progress 0.5 fills 256 of the 512 pixels.
        const float progress = async ? async->progress : 0.0f;
        gui.drawTexture(Rect{left, top, 512 * progress, 10}, lineBar);
    } else if (!done_) {  // Done is final: a loader that outlives its load does not start again
        // Set before the routine starts, so that the next pass starts no second load and a failure
        // in _Start() can clear it.
        isLoading = true;
        startRoutine(_Start());
    }
}

Routine LoadScene::_Start() {
    Log::line("Loading... ");
    if (Engine::sceneFile(levelName).empty()) {
        // Nothing to ask the engine for: say so here (the engine reports the loads it tries).
        error_ = "'" + levelName + "' is not a scene name";
        Log::line("Loading failed: " + error_);
        isLoading = false;
        co_return;
    }
    async = Engine::get().loadSceneAsync(levelName);
    while (true) {
        if (async->isDone) {
            if (async->failed) {
                // The engine has logged the load's error; a failure is not reported as done.
                error_ = async->error;
                isLoading = false;
                co_return;
            }
            Log::line("Loading complete");
            isLoading = false;
            done_ = true;
            co_await nextFrame();
            co_return;
        }
        Log::line(fmt::format("Loading {}%", async->progress * 100.0f));
        co_await nextFrame();
    }
}

void LoadScene::update() {
    if (error_.empty()) return;
    bool tapped = Input::getKeyDown(Key::Escape);
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Ended) tapped = true;
    if (tapped && !Engine::get().buildScenes().empty()) Engine::get().loadScene(0);
}
