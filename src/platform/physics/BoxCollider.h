#pragma once
#include "physics/Collider.h"

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};  // edge lengths in the object's local space

    ColliderShape shapeFor(const Vec3& worldScale) const override;
};
