/*
 * Lets a test play the game inside its own process: scenes are loaded by name, objects found by
 * path, touches injected at their drawn place, and pixels read back from the renderer. The game
 * moves on only as frames are run, so the tapping, resizing and picture-taking steps run a few
 * themselves. Both ways into a scene end by clearing its focus-loss handlers, since those belong
 * to the objects of that scene.
 */
#include "MenuWindow.h"

#include <cstdlib>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "audio/AudioListener.h"
#include "core/RunState.h"
#include "core/SaveSystem.h"
#include "game/GameRegistry.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "prefs/PrefStore.h"
#include "render/QualitySettings.h"
#include "render/RenderSystem.h"
#include "scene/Layers.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "screens/BackKey.h"
#include "screens/DailyGiftController.h"
#include "time/Random.h"
#include "ui/UiRect.h"

Vec3 MenuWindow::Shot::at(int x, int y) const {
    // Four bytes a pixel, row after row: in a picture 540 wide, (10, 2) starts at (2 * 540 + 10) *
    // 4 = 4360. x and y must lie inside the picture; alpha is left out.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

void MenuWindow::SetUp() {
    WindowedGame::SetUp();
    // A fatal assertion in the base only leaves the base's function, so it has to be looked for
    // here.
    if (HasFatalFailure()) return;
    Random::seed(7);
    QualitySettings::setQualityLevel(2);
}

void MenuWindow::loadScene(const std::string& name) {
    std::string error;
    ASSERT_TRUE(engine().loadSceneNow(name, error)) << error;
    ignoreFocusLoss();
}

SceneObject& MenuWindow::object(const std::string& path) {
    SceneObject* o = engine().find(path);
    // Thrown, not asserted: a fatal assertion needs a void function, and this one must return a
    // reference.
    if (!o) throw std::runtime_error("no object '" + path + "' in the scene");
    return *o;
}

void MenuWindow::tap(const std::string& path) {
    SceneObject& o = object(path);
    if (!o.activeInHierarchy()) throw std::runtime_error("'" + path + "' is not on screen");
    const Rect r = UiRect::rectOf(o);
    // Input's y grows upwards from the bottom edge; the layout's from the top.
    const Vec2 at(r.x + r.width / 2, Input::screenSize().y - (r.y + r.height / 2));
    // Down and up fall in different frames, at the same point, so the game sees a press before its
    // release.
    InputInjector::touchDown(7, at);
    frames(1);
    InputInjector::touchUp(7, at);
    frames(2);
}

void MenuWindow::frames(int n) { engine().runFrames(n); }

MenuWindow::Shot MenuWindow::shot(const std::string& name) {
    // This moves the game on by one frame, so the picture includes what was changed just before
    // the call.
    frames(1);
    Shot s;
    s.px = render->readPixels(s.width, s.height);
    if (const char* dir = std::getenv("BD_SHOT_DIR")) {
        const std::string file = std::string(dir) + "/" + name + ".png";
        stbi_write_png(file.c_str(), s.width, s.height, 4, s.px.data(), s.width * 4);
    }
    return s;
}

void MenuWindow::resize(int width, int height) {
    SDL_SetWindowSize(render->window(), width, height);
    frames(3);
}

void MenuWindow::ignoreFocusLoss() {
    for (const auto& root : engine().scene().roots())
        root->visit([](SceneObject& o) {
            if (auto* k = o.getComponent<BackKey>()) k->onFocusLoss.reset();
        });
}

void MenuWindow::waitForScene(const std::string& name, int maxFrames) {
    // Runs no frame when the named scene is already current.
    for (int i = 0; i < maxFrames && engine().scene().name() != name; ++i) frames(1);
    ASSERT_EQ(engine().scene().name(), name);
    ignoreFocusLoss();
}

void MenuWindow::closeGiftPanel() {
    SceneObject* gift = engine().find("Menu/DailyGift");
    ASSERT_NE(gift, nullptr);
    auto* controller = gift->getComponent<DailyGiftController>();
    ASSERT_NE(controller, nullptr);
    for (int i = 0; i < 1200 && !controller->setupDone(); ++i) frames(1);
    ASSERT_TRUE(controller->setupDone()) << "the day's gift was never worked out";
    // The panel is looked at only after the gift is worked out and two more frames have run; if it
    // is not up, nothing is tapped.
    frames(2);
    if (object("Menu/DailyGift/Panel").activeInHierarchy()) tap("Menu/DailyGift/Panel/Box/Close");
}
