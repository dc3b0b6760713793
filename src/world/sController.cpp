#include "world/sController.h"

#include <string>

#include "render/Material.h"
#include "scene/Math.h"
#include "scene/Ref.h"
#include "time/Time.h"

void sController::update() {
    if (PauseMenuState::Pause) return;  // paused, the level holds its bend

    // Each direction eases towards its bound at a pace of its own, proportional to the run
    // speed, and turns back once within 0.01 of it.
    const float f = GenerationState::speed * Time::deltaTime();
    if (ok) {
        xPos = math::lerp(xPos, moveX, f / 85.0f);
        if (xPos >= moveX - 0.01f) ok = !ok;
    } else {
        xPos = math::lerp(xPos, -moveX, f / 100.0f);
        if (xPos <= 0.01f - moveX) ok = !ok;
    }
    if (ok2) {
        yPos = math::lerp(yPos, moveY, f / 55.0f);
        if (yPos >= moveY - 0.01f) ok2 = !ok2;
    } else {
        yPos = math::lerp(yPos, -moveY / 3.0f, f / 35.0f);
        if (yPos <= 0.01f - moveY / 3.0f) ok2 = !ok2;
    }

    // The property names made once: 42 materials take them at every frame.
    static const std::string dist = "_Dist", offset = "_QOffset";
    const Vec4 bend(xPos, yPos, 0.0f, 0.0f);
    for (const auto& m : blocksMaterialList) {
        if (!m) throw MissingReference();
        m->setFloat(dist, distance);
        m->setVector(offset, bend);
    }
}
