#include "world/sController.h"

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

    // 42 materials take the two properties at every frame: through slots found once.
    const Vec4 bend(xPos, yPos, 0.0f, 0.0f);
    const size_t n = blocksMaterialList.size();
    if (slots_.size() > n) slots_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const auto& m = blocksMaterialList[i];
        if (!m) throw MissingReference();
        if (i == slots_.size()) slots_.emplace_back();
        Slots& s = slots_[i];
        if (s.material != m) s = {m, &m->floatSlot("_Dist"), &m->vectorSlot("_QOffset")};
        *s.dist = distance;
        *s.offset = bend;
    }
}
