#pragma once
#include <cstdint>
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
// Its settings change through their setters only, each of which counts the change: the physics
// world works a collider's shape out again only when the count or the object's scale moved.
class Collider : public Component {
public:
    Collider();
    // Copies settings only: the physics world builds the copy's own shape when it is enabled.
    Collider(const Collider& other);
    ~Collider() override;

    // In the object's local space.
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c) {
        center_ = c;
        settingChanged();
    }
    // Reports overlaps, never pushes.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on) {
        isTrigger_ = on;
        settingChanged();
    }
    // Counts every change of a setting (this class's and the kind's own): a count unchanged
    // since it was last read means every setting is still what it was then.
    uint32_t settingChanges() const { return settingChanges_; }

    Rigidbody* attachedRigidbody() const;
    // The solid for a given world scale of the object.
    virtual ColliderShape shapeFor(const Vec3& worldScale) const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    void settingChanged() { ++settingChanges_; }
    // A kept collider set again from `original` (the kinds' reuse): out of the physics world,
    // as the destructor would leave it, with the base's settings and change count as a copy's.
    void reuseBase(const Collider& original);

private:
    friend class PhysicsWorld;
    // Scene files set the settings of a collider not yet in any physics world, straight into
    // these members (nothing holds a shape made from them yet).
    friend void registerPhysicsTypes();
    Vec3 center_{0.0f};
    bool isTrigger_ = false;
    uint32_t settingChanges_ = 0;
    std::unique_ptr<ColliderBinding> binding_;  // set while the physics world holds this collider
};
