/*
 * Turns SDL's controller events into key presses in Input. start() brings up SDL's subsystem and
 * opens the pads already present; after that handle() is fed events, opens and closes pads as they
 * come and go, and translates buttons and left-stick motion. pads_ holds the open controllers and,
 * for each, the stick directions held, so a direction is pushed only when it changes. All pads
 * feed the same keys. stop() closes everything and lets start() run again.
 */
#include "input/Gamepads.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "app/AppFocus.h"
#include "input/Input.h"
#include "log/Log.h"

namespace {

// Buttons without a key give nullopt, and handle() drops their events.
std::optional<Key> buttonKey(uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    default: return std::nullopt;
    }
}

// Same order as Pad::stick (up, down, left, right): stickAxis uses one index for both arrays.
constexpr std::array<Key, 4> kStickKeys{Key::StickUp, Key::StickDown, Key::StickLeft, Key::StickRight};
constexpr std::array<Key, 11> kPadKeys{Key::PadA,      Key::PadB,    Key::PadStart,  Key::PadUp,
                                       Key::PadDown,   Key::PadLeft, Key::PadRight,  Key::StickUp,
                                       Key::StickDown, Key::StickLeft, Key::StickRight};

}  // namespace

bool Gamepads::start() {
    if (started_) return true;
    // The input system calls start() every frame, so a refusal is remembered; otherwise each frame
    // would try again and log another line.
    if (tried_) return false;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::line(fmt::format("Gamepads are off: {}", SDL_GetError()));
        return false;
    }
    started_ = true;
    if (const char* file = SDL_getenv("SDL_GAMECONTROLLERCONFIG_FILE"))
        Log::line(fmt::format("Gamepad mappings also from {}", file));
    // The pads already plugged in come now, without a pause; their own added events are dropped.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i, false);
    SDL_FlushEvent(SDL_CONTROLLERDEVICEADDED);
    return true;
}

void Gamepads::open(int deviceIndex, bool announce) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index shifts as pads come and go; the instance id stays with the pad and is what
    // later events carry, so pads_ is keyed by it.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (pads_.count(id)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::line(fmt::format("Gamepad {} could not be opened: {}", deviceIndex, SDL_GetError()));
        return;
    }
    pads_[id] = Pad{c, {}};
    Log::line(fmt::format("Gamepad connected: {}", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed"));
    if (announce) AppFocus::notifyLost();
}

void Gamepads::close(int32_t id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    // Nothing stays held on a pad that is gone.
    for (Key k : kPadKeys) Input::pushKey(k, false);
    Log::line("Gamepad disconnected");
    AppFocus::notifyLost();
}

// An axis covers two opposite directions, each checked with the sign turned so that `along` grows
// outwards. The gap between kPressAt and kReleaseAt keeps a press steady: a y of -20000 gives
// 20000 for up and pushes StickUp, at -12000 it stays held, and at -9000 (below 9830) it is let
// go.
void Gamepads::stickAxis(Pad& pad, bool vertical, int16_t value) {
    // SDL's y grows downwards.
    const int negative = vertical ? 0 : 2, positive = vertical ? 1 : 3;
    auto set = [&](int dir, bool out) {
        if (pad.stick[dir] == out) return;
        pad.stick[dir] = out;
        Input::pushKey(kStickKeys[dir], out);
    };
    const int v = value;
    for (int dir : {negative, positive}) {
        const int along = dir == negative ? -v : v;
        if (!pad.stick[dir] && along >= kPressAt) set(dir, true);
        else if (pad.stick[dir] && along < kReleaseAt) set(dir, false);
    }
}

bool Gamepads::handle(const SDL_Event& e) {
    switch (e.type) {
    // For an added device `which` is a device index; for a removed one, and for axis events, it is
    // the instance id.
    case SDL_CONTROLLERDEVICEADDED:
        open(e.cdevice.which, true);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(e.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto k = buttonKey(e.cbutton.button)) Input::pushKey(*k, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(e.caxis.which);
        if (it == pads_.end()) return true;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickAxis(it->second, false, e.caxis.value);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickAxis(it->second, true, e.caxis.value);
        return true;
    }
    default:
        return false;
    }
}

void Gamepads::rumble(float strength, uint32_t ms) {
    // Clamped first, since a float outside uint16_t's range has no defined conversion. 0.5 gives
    // 32767, 1 gives 65535.
    const auto level = static_cast<uint16_t>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    // A pad without a motor says so by refusing; that is no fault.
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad.controller, level, level, ms);
}

void Gamepads::stop() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = tried_ = false;
}
