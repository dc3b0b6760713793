/*
 * Builds a box collider's shape for a world scale: a mirrored scale flips the offset, never the
 * half-extents.
 */
#include "physics/BoxCollider.h"

#include <cmath>

ColliderShape BoxCollider::shapeFor(const Vec3& worldScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    const Vec3 scale = glm::abs(worldScale);
    s.halfExtents = glm::max(glm::abs(size_) * scale * 0.5f, Vec3(1e-4f));
    s.offset = center() * worldScale;
    return s;
}
