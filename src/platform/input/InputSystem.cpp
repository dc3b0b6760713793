/*
 * Runs the input side of a frame: with video up, beginFrame() starts the gamepads and refreshes
 * the window size; it then drains SDL's queue through handleEvent() and has Input build the
 * frame's records. Fingers get small ids on the way, kept in fingers_ from touch-down until lift
 * or cancel. Losing the window's focus releases the keys and cancels the fingers.
 */
#include "input/InputSystem.h"

#include <SDL.h>

#include "app/AppFocus.h"
#include "app/Engine.h"
#include "app/SdlEvents.h"
#include "input/Gamepads.h"
#include "input/Input.h"

// Input's state is static and outlives this object, so it is cleared at both ends of the system's
// life.
InputSystem::InputSystem() { Input::reset(); }

InputSystem::~InputSystem() { Input::reset(); }

// On a 540 x 960 screen (0.25, 0.25) becomes (135, 720): y is flipped before it is scaled.
Vec2 InputSystem::fingerToPixels(float x, float y, Vec2 screen) { return {x * screen.x, (1.0f - y) * screen.y}; }

std::optional<Key> InputSystem::keyOf(int sc) {
    switch (sc) {
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Escape;  // Android's back key
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return Key::Shift;
    default: return std::nullopt;
    }
}

void InputSystem::refreshScreenSize() {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    // With no current GL window, the one named by the last window event serves; with neither, the
    // previous size stays.
    if (!w && windowId_) w = SDL_GetWindowFromID(windowId_);
    if (!w) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    Input::setScreenSize(Vec2(static_cast<float>(width), static_cast<float>(height)));
}

void InputSystem::beginFrame() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        Gamepads::start();
        refreshScreenSize();
    }
    // SDL_WasInit returns the bits that are up, so either subsystem is enough: gamepad events are
    // polled without video too.
    if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            SdlEvents::dispatch(e);
            handleEvent(e);
        }
    }
    // After the drain, so that events polled just now count in this frame.
    Input::buildFrame();
}

// Only a touch-down allocates. Two fingers get 0 and 1; when the first lifts, its entry goes, and
// the next finger down gets 0 again if Input no longer uses it, otherwise 2.
int InputSystem::fingerIdFor(int64_t touchId, int64_t fingerId, bool allocate) {
    const auto key = std::make_pair(touchId, fingerId);
    if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int id = 0;
    auto taken = [&](int candidate) {
        // InputInjector pushes touches too, with ids that fingers_ does not know.
        if (Input::touchIdInUse(candidate)) return true;
        for (const auto& [k, v] : fingers_)
            if (v == candidate) return true;
        return false;
    };
    while (taken(id)) ++id;
    fingers_[key] = id;
    return id;
}

void InputSystem::cancelAllFingers() {
    for (const auto& [k, id] : fingers_) Input::pushTouch({TouchEvent::Kind::Cancel, id, Vec2(0.0f)});
    // With the entries gone, later motion or lift of these fingers finds no id and is ignored
    // until they touch down again.
    fingers_.clear();
}

void InputSystem::handleEvent(const SDL_Event& e) {
    if (Gamepads::handle(e)) return;
    switch (e.type) {
    case SDL_QUIT:
        if (Engine* engine = Engine::current()) engine->quit();
        break;
    case SDL_WINDOWEVENT:
        windowId_ = e.window.windowID;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            Input::setScreenSize(Vec2(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)));
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Nothing is held by a player who is looking at another window.
            Input::releaseAllKeys();
            cancelAllFingers();
            AppFocus::notifyLost();
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        AppFocus::notifyLost();
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const bool down = e.type == SDL_FINGERDOWN;
        const int id = fingerIdFor(e.tfinger.touchId, e.tfinger.fingerId, down);
        if (id < 0) break;  // motion or lift of a finger that went down before we listened
        const Vec2 p = fingerToPixels(e.tfinger.x, e.tfinger.y, Input::screenSize());
        const auto kind = down ? TouchEvent::Kind::Down
                               : e.type == SDL_FINGERUP ? TouchEvent::Kind::Up : TouchEvent::Kind::Move;
        Input::pushTouch({kind, id, p});
        if (e.type == SDL_FINGERUP) fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
        break;
    }
    case SDL_MOUSEMOTION:
        // A touch screen's own mouse events are its touches; a window that appears under a
        // still mouse gets a motion of nothing.
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.xrel != 0 || e.motion.yrel != 0)) Input::notePointer();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID) Input::notePointer();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // The tracker already keeps the key held, so the system's auto-repeat adds nothing.
        if (e.key.repeat) break;
        if (auto k = keyOf(e.key.keysym.scancode)) Input::pushKey(*k, e.type == SDL_KEYDOWN);
        break;
    default:
        break;
    }
}
