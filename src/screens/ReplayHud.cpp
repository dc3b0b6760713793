#include "screens/ReplayHud.h"

#include <SDL.h>
#include <filesystem>

#include "app/Engine.h"
#include "app/SdlEvents.h"
#include "core/Replays.h"
#include "input/Input.h"
#include "lang/Lang.h"
#include "scene/SceneObject.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

namespace {
bool inside(const SceneObject* o, Vec2 at) {
    if (!o || !o->activeInHierarchy()) return false;
    const Rect r = UiRect::rectOf(*o);
    return at.x >= r.x && at.x < r.x + r.width && at.y >= r.y && at.y < r.y + r.height;
}
}  // namespace

void ReplayHud::onEnable() {
    listener_ = SdlEvents::addListener([this](const SDL_Event& e) {
        if (!Replays::playing()) return;
        switch (e.type) {
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_SPACE || e.key.keysym.scancode == SDL_SCANCODE_P) TogglePause();
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) Skip();
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                released(Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERUP:
            // A mouse's own finger events come as mouse events too.
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
                released(Vec2(e.tfinger.x * Input::screenSize().x, e.tfinger.y * Input::screenSize().y));
            break;
        default: break;
        }
    });
    refresh();
}

void ReplayHud::onDisable() {
    if (listener_) SdlEvents::removeListener(listener_);
    listener_ = 0;
}

void ReplayHud::update() { refresh(); }

void ReplayHud::refresh() {
    const bool playing = Replays::playing() && !Replays::verdict().ended;
    if (badge) badge->setActive(playing);
    if (pauseCaption) pauseCaption->text = Replays::paused() ? N_("Play") : N_("Pause");
    if (watchButton) {
        // The folder is looked at once, and again whenever a replay has been kept.
        if (keptSeen_ != Replays::kept()) {
            keptSeen_ = Replays::kept();
            std::error_code ec;
            lastThere_ = !Replays::folder().empty() && std::filesystem::exists(Replays::lastFile(), ec);
        }
        // A run that was not kept has no replay of its own: the file there is an older run's.
        watchButton->setActive(lastThere_ && !Replays::runForgotten());
    }
}

void ReplayHud::released(Vec2 at) {
    if (inside(pauseButton.get(), at)) TogglePause();
    else if (inside(skipButton.get(), at)) Skip();
}

void ReplayHud::TogglePause() {
    if (!Replays::playing()) return;
    Replays::setPaused(!Replays::paused());
    refresh();  // a paused replay runs no update: the caption changes now
}

void ReplayHud::Skip() {
    if (!Replays::playing()) return;
    Replays::setPaused(false);
    Engine::get().loadScene(0);
}

void ReplayHud::WatchReplay() {
    std::string error;
    Replays::watch(Engine::get(), Replays::lastFile(), error);
}
