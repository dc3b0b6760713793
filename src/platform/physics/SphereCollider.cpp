/*
 * Scales a sphere collider's radius and centre into a shape.
 */
#include "physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

ColliderShape SphereCollider::shapeFor(const Vec3& worldScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    const Vec3 scale = glm::abs(worldScale);
    s.radius = std::max(std::abs(radius_) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
    // The signed scale, unlike the radius's, so a mirrored axis flips the offset.
    s.offset = center() * worldScale;
    return s;
}
