#pragma once
#include "physics/Collider.h"

class SphereCollider : public Collider {
public:
    // Scaled by the largest axis of the object's scale.
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        settingChanged();
    }

    ColliderShape shapeFor(const Vec3& worldScale) const override;
    // Kept with its block for a later copy: every field as a copy of `original` has it.
    void reuse(const SphereCollider& original) {
        reuseBase(original);
        radius_ = original.radius_;
    }

private:
    friend void registerPhysicsTypes();
    float radius_ = 0.5f;
};
