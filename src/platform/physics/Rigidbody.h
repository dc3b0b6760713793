#pragma once
#include <memory>

#include "scene/Component.h"
#include "scene/Math.h"

struct BodyBinding;

// How addForce applies its vector: a force (N) or an acceleration over the next physics step, or
// at once as an impulse (N s) or a velocity change (independent of mass).
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A body the physics world moves: its colliders are those on its object and on child objects
// without a body of their own. Setting the object's position or rotation teleports the body
// before the next physics step; its velocity stays.
class Rigidbody : public Component {
public:
    using ForceMode = ::ForceMode;

    float mass = 1.0f;            // kg, above 0
    bool isKinematic = false;     // moved only by its transform; pushes others, never pushed
    bool useGravity = true;       // the world's gravity acts on it
    bool freezeRotation = true;   // contacts never turn it (the hero stays upright)

    Rigidbody();
    // Copies settings only: the physics world makes the copy's own body when it is enabled.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // World units per second.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    void addForce(const Vec3& f, ForceMode mode = ForceMode::Force);
    // Kinematic: frozen in place (velocity dropped) until made dynamic again.
    void setKinematic(bool on);
    void setUseGravity(bool on) { useGravity = on; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<BodyBinding> binding_;  // set while the physics world holds this body
    Vec3 velocity_{0.0f};                   // kept while no physics world holds the body
};
