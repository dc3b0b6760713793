#pragma once
#include <memory>

#include "scene/Component.h"
#include "scene/Math.h"

class Rigidbody;
struct ColliderBinding;

// The solid a collider stands for, in world units (the object's world scale applied).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.0f};  // box
    float radius = 0.0f;     // sphere, capsule
    float height = 0.0f;     // capsule, end to end
    int axis = 1;            // capsule: 0 = x, 1 = y, 2 = z
    Vec3 offset{0.0f};       // the centre, from the object's pivot along its (unscaled) axes
    bool operator==(const ColliderShape&) const = default;
};

// Base of the box, sphere and capsule colliders. A collider belongs to the nearest enabled
// Rigidbody on its object or above it; without one it is static and follows its transform.
// Enabled switch: Component::setEnabled (a disabled collider ends its contacts with exit reports).
class Collider : public Component {
public:
    Vec3 center{0.0f};       // in the object's local space
    bool isTrigger = false;  // reports overlaps, never pushes

    Collider();
    // Copies settings only: the physics world builds the copy's own shape when it is enabled.
    Collider(const Collider& other);
    ~Collider() override;

    Rigidbody* attachedRigidbody() const;
    // The solid for a given world scale of the object.
    virtual ColliderShape shapeFor(const Vec3& worldScale) const = 0;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<ColliderBinding> binding_;  // set while the physics world holds this collider
};
