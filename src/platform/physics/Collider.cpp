#include "physics/Collider.h"

#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "scene/SceneObject.h"

Collider::Collider() = default;

Collider::Collider(const Collider& other) : Component(other), center(other.center), isTrigger(other.isTrigger) {}

Collider::~Collider() {
    // Normally gone with onDisable; this covers a collider freed while still held.
    if (binding_) {
        if (PhysicsWorld* w = PhysicsWorld::current()) w->removeCollider(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    if (binding_ && binding_->body) return binding_->body;
    if (binding_) return nullptr;
    // Not in a physics world: the body it would join.
    for (SceneObject* o = &object(); o; o = o->transform().parent())
        if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->enabled()) return rb;
    return nullptr;
}

void Collider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->removeCollider(*this);
}
