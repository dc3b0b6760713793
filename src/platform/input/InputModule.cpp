#include <memory>

#include <SDL.h>

#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "input/InputSystem.h"

void installInput(Engine& engine, const AppOptions&) {
    // A left-button mouse drag is one touch; touches do not also pretend to be a mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    engine.addSystem(std::make_unique<InputSystem>());
}
