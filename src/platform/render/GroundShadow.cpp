#include "render/GroundShadow.h"

#include <algorithm>

#include "app/AppOptions.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"

namespace {
constexpr float kLift = 0.02f;      // just above the ground, so the ground never covers it
constexpr float kFaintest = 0.35f;  // how much of the shade is left at fadeHeight and above
constexpr float kRayStart = 0.3f;   // above the feet: a top he stands on, sunk into a little, is still found
constexpr int kMostTriggers = 4;    // zones passed through on the way down before giving up on the ray
}  // namespace

void GroundShadow::lateUpdate() {
    SceneObject* parent = transform().parent();
    if (!parent) return;
    // Nothing is drawn without a window, and the sun's shadow map draws the shade where there is one.
    if (AppOptions::current().headless || QualitySettings::current().shadowResolution > 0) return;
    const Vec3 p = parent->transform().position();
    // Down to the first solid thing: a trigger (a zone over a cart's top, across a lane) is
    // passed through by casting again from just inside it, which the ray then skips.
    float ground = groundY;
    Vec3 from = p + Vec3(0.0f, kRayStart, 0.0f);
    float left = from.y - groundY;
    RaycastHit hit;
    for (int i = 0; i < kMostTriggers && left > 0.0f && Physics::raycast(from, Vec3(0.0f, -1.0f, 0.0f), hit, left, groundLayers); ++i) {
        if (hit.collider && !hit.collider->isTrigger()) {
            ground = std::max(hit.point.y, groundY);
            break;
        }
        const float step = hit.distance + 2.0f * Physics::kRaySkin;
        from.y -= step;
        left -= step;
    }
    const float rise = std::clamp((p.y - ground) / std::max(fadeHeight, 0.01f), 0.0f, 1.0f);
    const float strength = 1.0f - (1.0f - kFaintest) * rise;
    transform().setPosition(Vec3(p.x, ground + kLift, p.z));
    transform().setRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    const float s = size * (0.7f + 0.3f * strength);
    transform().setLocalScale(Vec3(s, 1.0f, s));
    if (auto* r = object().getComponent<MeshRenderer>()) r->color.w = strength;
}
