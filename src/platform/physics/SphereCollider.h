#pragma once
#include "physics/Collider.h"

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // scaled by the largest axis of the object's scale

    ColliderShape shapeFor(const Vec3& worldScale) const override;
};
