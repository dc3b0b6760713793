#pragma once
#include "physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    // Scaled by the larger of the two cross axes.
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        settingChanged();
    }
    // End to end, caps included (never less than two radii).
    float height() const { return height_; }
    void setHeight(float h) {
        height_ = h;
        settingChanged();
    }
    // The long axis: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int axis) {
        direction_ = axis;
        settingChanged();
    }

    ColliderShape shapeFor(const Vec3& worldScale) const override;

private:
    friend void registerPhysicsTypes();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};
