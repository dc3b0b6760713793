#pragma once
#include "physics/Collider.h"

class BoxCollider : public Collider {
public:
    // Edge lengths in the object's local space.
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s) {
        size_ = s;
        settingChanged();
    }

    ColliderShape shapeFor(const Vec3& worldScale) const override;
    // Kept with its block for a later copy: every field as a copy of `original` has it.
    void reuse(const BoxCollider& original) {
        reuseBase(original);
        size_ = original.size_;
    }

private:
    friend void registerPhysicsTypes();
    Vec3 size_{1.0f};
};
