#include "shop/CharRotate.h"

#include <cmath>

#include "input/SwipeTouches.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"

void CharRotate::update() {
    // The turn comes first, so it starts on the frame after the movement is seen. It is per
    // frame, not per second.
    if (hasSwiped && deltaX > 0.0f) Player->transform().rotate(Vec3(0.0f, kDegreesPerFrame, 0.0f), Space::Self);
    if (hasSwiped && deltaX < 0.0f) Player->transform().rotate(Vec3(0.0f, -kDegreesPerFrame, 0.0f), Space::Self);

    // A cancelled touch leaves the swipe on until some later touch ends.
    readSwipeTouches(initialTouch, hasSwiped, [this](const Touch& touch) {
        if (hasSwiped) return;
        deltaX = initialTouch.position.x - touch.position.x;
        distance = std::fabs(deltaX);
        if (distance != 0.0f) hasSwiped = true;
    });
}
