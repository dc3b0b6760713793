/*
 * Schedules its object's destruction once, with time as the delay.
 */
#include "world/DestroyEffect.h"

#include "app/Engine.h"

void DestroyEffect::start() { Engine::get().destroy(object(), time); }
