#pragma once
#include "physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // scaled by the larger of the two cross axes
    float height = 2.0f;  // end to end, caps included (never less than two radii)
    int direction = 1;    // the long axis: 0 = x, 1 = y, 2 = z

    ColliderShape shapeFor(const Vec3& worldScale) const override;
};
