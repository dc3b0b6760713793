/*
 * Turns the object by a step-scaled angle, so speedRotate holds at any step length.
 */
#include "world/RotateQuads.h"

#include "scene/Math.h"
#include "scene/Transform.h"
#include "time/Time.h"

void RotateQuads::fixedUpdate() { transform().rotate(Vec3(0.0f, 0.0f, speedRotate * Time::fixedDeltaTime())); }
