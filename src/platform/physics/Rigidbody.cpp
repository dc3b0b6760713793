/*
 * Keeps a body's settings and the velocity last set, and hands changes to the physics world.
 * Enabling and disabling add and remove the body there. While binding_ is set, Bullet's body
 * answers for the velocity; otherwise velocity_ does.
 */
#include "physics/Rigidbody.h"

#include <algorithm>

#include "physics/PhysicsWorld.h"
#include "time/Time.h"

Rigidbody::Rigidbody() = default;

// velocity_ and binding_ keep their defaults, so a copy starts at rest.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      isKinematic(other.isKinematic),
      useGravity(other.useGravity),
      freezeRotation(other.freezeRotation) {}

Rigidbody::~Rigidbody() {
    if (binding_) {
        if (PhysicsWorld* w = PhysicsWorld::current()) w->removeBody(*this);
    }
}

Vec3 Rigidbody::velocity() const {
    if (!binding_) return velocity_;
    const btVector3& v = binding_->body->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (isKinematic) return;
    velocity_ = v;
    if (binding_ && PhysicsWorld::current()) PhysicsWorld::current()->setBodyVelocity(*this, v);
}

void Rigidbody::addForce(const Vec3& f, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps the impulse division finite at zero mass; with mass 2, an impulse of 10 adds
    // 5.
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::VelocityChange: setVelocity(velocity() + f); return;
        case ForceMode::Impulse: setVelocity(velocity() + f / m); return;
        case ForceMode::Force:
        // Without a binding these two are dropped, not stored for later.
        case ForceMode::Acceleration:
            // Acts over the next physics step only.
            if (binding_ && !binding_->kinematic)
                binding_->body->applyCentralForce(btVector3(f.x, f.y, f.z) * (mode == ForceMode::Acceleration ? m : 1.0f));
            return;
    }
}

void Rigidbody::setKinematic(bool on) {
    if (on == isKinematic) return;
    isKinematic = on;
    if (on) {
        // Cleared directly, since setVelocity returns early once isKinematic is true.
        velocity_ = Vec3(0.0f);
        if (binding_) binding_->body->setLinearVelocity(btVector3(0, 0, 0));
    }
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->addBody(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->removeBody(*this);
}
