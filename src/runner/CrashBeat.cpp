#include "runner/CrashBeat.h"

#include "render/MeshRenderer.h"
#include "scene/SceneObject.h"

namespace {
// The mark: the obstacle's own colours pulled most of the way to a warning red, bright enough to
// read on the sand and in the shade of the awnings.
const Vec4 kMarkColor(1.0f, 0.22f, 0.12f, 1.0f);
constexpr float kMarkShare = 0.8f;
// Frame times summed to the beat's length fall a hair short of it in float: a beat of 60 frames
// of 1/60 s ends in its 60th frame, as it does at 20 and 240 frames a second.
constexpr float kSumSlack = 1e-4f;
}  // namespace

void CrashBeat::begin(CrashCause cause, SceneObject* obstacle) {
    CrashState::cause = cause;
    if (CrashState::holding) return;
    CrashState::holding = true;
    left_ = kLength;
    if (obstacle) mark(*obstacle);
}

bool CrashBeat::tick(float dt) {
    if (!CrashState::holding) return false;
    left_ -= dt;
    if (left_ > kSumSlack) return false;
    left_ = 0.0f;
    CrashState::holding = false;
    return true;
}

void CrashBeat::mark(SceneObject& obstacle) {
    obstacle.visit([&](SceneObject& o) {
        // The patch of shade under it stays shade.
        if (o.name() == "Shade") return;
        MeshRenderer* r = o.getComponent<MeshRenderer>();
        if (!r) return;
        marked_.push_back({r, r->color});
        const Vec4 c = r->color;
        r->color = Vec4(c.x + (kMarkColor.x - c.x) * kMarkShare, c.y + (kMarkColor.y - c.y) * kMarkShare,
                        c.z + (kMarkColor.z - c.z) * kMarkShare, c.w);
    });
}

void CrashBeat::unmark() {
    for (const Marked& m : marked_)
        if (MeshRenderer* r = m.renderer.get()) r->color = m.color;
    marked_.clear();
}

void CrashBeat::reset() {
    unmark();
    left_ = 0.0f;
    CrashState::holding = false;
    CrashState::cause = CrashCause::None;
}
