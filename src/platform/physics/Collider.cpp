/*
 * Ties a collider's life to the current physics world: enabling adds it, and disabling,
 * destruction or reuse takes it out again. The binding marks whether the world holds it, and
 * without a world enabling and disabling do nothing.
 */
#include "physics/Collider.h"

#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "scene/SceneObject.h"

Collider::Collider() = default;

Collider::Collider(const Collider& other) : Component(other), center_(other.center_), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
    // Normally gone with onDisable; this covers a collider freed while still held.
    if (binding_) {
        if (PhysicsWorld* w = PhysicsWorld::current()) w->removeCollider(*this);
    }
}

void Collider::reuseBase(const Collider& original) {
    // Leaving the world comes first: the settings below are written without being counted, and a
    // count put back to 0 could match the one the binding noted.
    if (binding_) {
        if (PhysicsWorld* w = PhysicsWorld::current()) w->removeCollider(*this);
    }
    center_ = original.center_;
    isTrigger_ = original.isTrigger_;
    settingChanges_ = 0;
}

// A placed collider answers from its binding. Otherwise the walk goes upwards from its own object,
// so the nearest body wins; without a binding the enabled flag alone decides, and a body on an
// inactive object still counts.
Rigidbody* Collider::attachedRigidbody() const {
    if (binding_ && !binding_->dirty) return binding_->body;
    // Not placed yet (or no physics world): the body it joins.
    for (SceneObject* o = &object(); o; o = o->transform().parent())
        for (const auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && (binding_ ? rb->isActiveAndEnabled() : rb->enabled()))
                return rb;
    return nullptr;
}

void Collider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->removeCollider(*this);
}
