/*
 * Turns a capsule's local settings and the object's world scale into a world-unit solid, with
 * floors that keep it from degenerating.
 */
#include "physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

ColliderShape CapsuleCollider::shapeFor(const Vec3& worldScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    const int axis = std::clamp(direction_, 0, 2);
    const Vec3 scale = glm::abs(worldScale);
    // With direction_ 1 and scale (2, 3, 4), cross is 4: radius 0.5 becomes 2, height 2 becomes 6.
    const float cross = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    s.axis = axis;
    s.radius = std::max(std::abs(radius_) * cross, 1e-4f);
    s.height = std::max(std::abs(height_) * scale[axis], 2.0f * s.radius);
    // The signed scale, unlike the sizes above: a mirrored object mirrors the centre too.
    s.offset = center() * worldScale;
    return s;
}
