#include "render/GroundShadow.h"

#include <algorithm>

#include "render/MeshRenderer.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"

namespace {
constexpr float kLift = 0.02f;      // just above the ground, so the ground never covers it
constexpr float kFaintest = 0.35f;  // how much of the shade is left at fadeHeight and above
}  // namespace

void GroundShadow::lateUpdate() {
    SceneObject* parent = transform().parent();
    if (!parent) return;
    const Vec3 p = parent->transform().position();
    const float rise = std::clamp((p.y - groundY) / std::max(fadeHeight, 0.01f), 0.0f, 1.0f);
    const float strength = 1.0f - (1.0f - kFaintest) * rise;
    transform().setPosition(Vec3(p.x, groundY + kLift, p.z));
    transform().setRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    const float s = size * (0.7f + 0.3f * strength);
    transform().setLocalScale(Vec3(s, 1.0f, s));
    if (auto* r = object().getComponent<MeshRenderer>()) r->color.w = strength;
}
