#include "runner/LaneAhead.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/RaycastHit.h"
#include "scene/Layers.h"
#include "scene/SceneObject.h"

namespace {

// The street alone: without the hero, his zones and the pick-ups.
int streetOnly() {
    int mask = -1;
    for (const char* name : {"Runa-Hero", "Zone", "Pickup"})
        if (const int layer = Layers::nameToLayer(name); layer >= 0) mask &= ~(1 << layer);
    return mask;
}

bool asksAMove(const std::string& tag) {
    return tag == "blocks" || tag == "otherblock" || tag == "koll" || tag == "jumper";
}

// The nearest hit down +z that means something for a lane: other triggers (the zone that sets a
// cart of barrels off) only mark where something happens, and the ray goes on past them.
bool castAhead(const Vec3& origin, float length, RaycastHit& hit) {
    float travelled = 0.0f;
    for (int i = 0; i < 4 && travelled < length; ++i) {
        if (!Physics::raycast(origin + Vec3(0.0f, 0.0f, travelled), Vec3(0.0f, 0.0f, 1.0f), hit, length - travelled,
                              streetOnly()) ||
            !hit.collider)
            return false;
        if (!hit.collider->isTrigger() || asksAMove(hit.object().tag())) {
            hit.distance += travelled;
            return true;
        }
        travelled += hit.distance + 0.05f;
    }
    return false;
}

constexpr float kFeet = 0.25f;      // sacks, ramps, crates
constexpr float kProbe = 1.45f;     // the hero's obstacle probe: carts, crates, carpets
constexpr float kOverhead = 2.0f;   // above his jump's reach at the lane's obstacles: high crates

}  // namespace

LaneAhead LaneAhead::look(float x, float feetY, float fromZ, float length) {
    LaneAhead out;
    RaycastHit low, mid, high;
    const bool hitLow = castAhead(Vec3(x, feetY + kFeet, fromZ), length, low);
    const bool hitMid = castAhead(Vec3(x, feetY + kProbe, fromZ), length, mid);
    const bool hitHigh = castAhead(Vec3(x, feetY + kOverhead, fromZ), length, high);
    auto tagOf = [](const RaycastHit& h) -> const std::string& { return h.object().tag(); };
    auto nearest = [&](Asks a, float d) {
        if (d < out.distance) {
            out.asks = a;
            out.distance = d;
        }
    };
    const bool ramp = hitLow && tagOf(low) == "jumper";
    if (hitHigh && tagOf(high) == "blocks") nearest(Asks::Dodge, high.distance);
    if (hitHigh && tagOf(high) == "otherblock") nearest(Asks::Roll, high.distance);
    if (hitMid && tagOf(mid) == "otherblock") nearest(Asks::Roll, mid.distance);
    // A cart that a ramp leads up to is run up, not jumped.
    if (hitMid && tagOf(mid) == "blocks" && !(ramp && low.distance < mid.distance)) nearest(Asks::Jump, mid.distance);
    if (hitLow && (tagOf(low) == "koll" || tagOf(low) == "blocks")) nearest(Asks::Jump, low.distance);
    // What is jumped or rolled with a wall just behind it leaves no way but another lane.
    if (hitHigh && tagOf(high) == "blocks" && high.distance < out.distance + 2.0f) out.asks = Asks::Dodge;
    return out;
}

bool LaneAhead::clear(float x, float heroX, float feetY, float fromZ, float toZ, bool beside) {
    // Nothing that asks a move (a cart with a ramp is run up).
    if (look(x, feetY, fromZ, toZ - fromZ).asks != Asks::Nothing) return false;
    if (!beside) return true;
    // A ray that starts inside something does not see it: look across from the hero as well.
    const float across = std::abs(x - heroX);
    const float dir = x > heroX ? 1.0f : -1.0f;
    for (float z = fromZ; z <= std::min(toZ, 2.0f); z += 0.6f)
        for (float y : {0.3f, 1.2f}) {
            RaycastHit hit;
            if (Physics::raycast(Vec3(heroX, feetY + y, z), Vec3(dir, 0.0f, 0.0f), hit, across + 1.0f, streetOnly()) &&
                hit.collider && asksAMove(hit.object().tag()))
                return false;
        }
    return true;
}
