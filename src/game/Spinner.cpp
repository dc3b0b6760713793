/*
 * Scales the turn by frame time, so speed ignores frame rate.
 */
#include "game/Spinner.h"

#include "scene/Transform.h"
#include "time/Time.h"

void Spinner::update() { transform().rotate(degreesPerSecond * Time::deltaTime()); }

void Spinner::Reverse() { degreesPerSecond = -degreesPerSecond; }
