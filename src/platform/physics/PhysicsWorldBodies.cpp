// Colliders and bodies joining and leaving the world, and where each collider belongs.
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "app/Engine.h"
#include "physics/BulletBridge.h"
#include "physics/Physics.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"

using namespace bullet;

// ---- registration ----

void PhysicsWorld::addCollider(Collider& c) {
    // The binding doubles as the mark of a registered collider, so adding one twice changes
    // nothing.
    if (c.binding_) return;
    c.binding_ = std::make_unique<ColliderBinding>();
    c.binding_->index = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    // Only queued here: the next syncStructure finds its body or group and makes its shape.
    markDirty(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.binding_) return;
    endContacts(c);
    // dirty_ holds plain pointers, and syncStructure would reach through this one to a binding
    // that is gone.
    if (c.binding_->dirty) std::erase(dirty_, &c);
    releaseCollider(c);
    // The last collider takes the freed slot: of five, removing index 1 moves index 4 to 1. If c
    // is itself the last, it is assigned to itself, which is why its binding is reset only after
    // the pop.
    const int i = c.binding_->index;
    colliders_[static_cast<size_t>(i)] = colliders_.back();
    colliders_[static_cast<size_t>(i)]->binding_->index = i;
    colliders_.pop_back();
    c.binding_.reset();
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.binding_) return;
    auto b = std::make_unique<BodyBinding>();
    // An empty placeholder, since Bullet's body wants a shape at construction; rebuildBody below
    // replaces it.
    b->compound = std::make_unique<btCompoundShape>(true, 2);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, b->compound.get());
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(&rb);
    b->body->setUserIndex(kBodyTag);
    // Otherwise Bullet would give the body the world's gravity; pushBody sets it for each body,
    // following useGravity.
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->lastPosition = rb.transform().position();
    b->lastRotation = rb.transform().rotation();
    b->body->setWorldTransform(btTransform(bt(b->lastRotation), bt(b->lastPosition)));
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    b->index = static_cast<int>(bodies_.size());
    rb.binding_ = std::move(b);
    bodies_.push_back(&rb);
    // Needs the binding in place. It puts the body into the world and applies its settings, which
    // zero the velocity of a kinematic body, so only a dynamic one gets its stored velocity back
    // afterwards.
    rebuildBody(rb);
    if (!rb.isKinematic) rb.binding_->body->setLinearVelocity(bt(rb.velocity_));
    // Colliders below may now belong to this body.
    rb.object().visit([&](SceneObject& o) {
        for (const auto& comp : o.components())
            if (auto* col = dynamic_cast<Collider*>(comp.get()); col && col->binding_) markDirty(*col);
    });
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (!rb.binding_) return;
    BodyBinding& b = *rb.binding_;
    // Kept on the component so that addBody can restore it if the body comes back.
    rb.velocity_ = fromBt(b.body->getLinearVelocity());
    // Its colliders become static or join a body further up, at the next sync.
    const std::vector<Collider*> attached = b.attached;
    // Walks a copy, because detach erases each collider from b.attached.
    for (Collider* c : attached) {
        detach(*c);
        markDirty(*c);
    }
    // Must follow the loop: detaching a child queues this body for a rebuild.
    std::erase(rebuild_, &rb);
    releaseBody(rb);
    // Same swap with the last entry as in removeCollider; b lives in the binding, so its index is
    // read before the reset.
    const int i = b.index;
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->binding_->index = i;
    bodies_.pop_back();
    rb.binding_.reset();
}

// Detaching comes first, while the world, a group or a compound may still point at the object and
// shape freed here.
void PhysicsWorld::releaseCollider(Collider& c) {
    detach(c);
    c.binding_->object.reset();
    c.binding_->btShape.reset();
}

// Takes the body out of the world and clears its colliders' links to it. The btRigidBody itself
// lives on until the binding goes.
void PhysicsWorld::releaseBody(Rigidbody& rb) {
    BodyBinding& b = *rb.binding_;
    if (b.body->isInWorld()) world_.removeRigidBody(b.body.get());
    for (Collider* c : b.attached) {
        c->binding_->body = nullptr;
        c->binding_->child = false;
    }
    b.attached.clear();
}

// The flag keeps a collider in dirty_ at most once, however many changes ask for it. The collider
// must have a binding.
void PhysicsWorld::markDirty(Collider& c) {
    if (c.binding_->dirty) return;
    c.binding_->dirty = true;
    dirty_.push_back(&c);
}

void PhysicsWorld::setBodyVelocity(Rigidbody& rb, const Vec3& v) {
    btRigidBody& body = *rb.binding_->body;
    // This is the flag last applied to Bullet, not rb.isKinematic, which may have changed since
    // and counts from the next applyBodySettings.
    if (rb.binding_->kinematic) return;
    body.setLinearVelocity(bt(v));
}

// ---- structure ----

void PhysicsWorld::syncStructure() {
    // Colliders go before bodies, because attach and detach queue the bodies whose compounds
    // change; a body that gains three colliders is then rebuilt once. Each queue is swapped out
    // before it is walked, so an entry added meanwhile lands in the next batch and does not
    // disturb the loop.
    while (!dirty_.empty()) {
        std::vector<Collider*> batch;
        batch.swap(dirty_);
        joining_ = batch.size();
        for (Collider* c : batch) {
            c->binding_->dirty = false;
            attach(*c);
        }
        joining_ = 0;
    }
    while (!rebuild_.empty()) {
        std::vector<Rigidbody*> batch;
        batch.swap(rebuild_);
        for (Rigidbody* rb : batch) rebuildBody(*rb);
    }
    refreshGroups();
}

// Puts a collider where it belongs now: into its body's compound or into the world on its own.
void PhysicsWorld::attach(Collider& c) {
    ColliderBinding& b = *c.binding_;
    // The nearest object above (or at) the collider that carries a body in the world. The few
    // bodies are compared first, so the components of a block's every level are not cast.
    Rigidbody* want = nullptr;
    for (SceneObject* o = &c.object(); o && !want && !bodies_.empty(); o = o->transform().parent()) {
        if (std::none_of(bodies_.begin(), bodies_.end(), [&](const Rigidbody* rb) { return &rb->object() == o; })) continue;
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->binding_) {
                want = rb;
                break;
            }
    }
    const bool child = want && !c.isTrigger();
    const SceneObject* root = nullptr;
    const WorldPose pose = want ? worldPose(c.transform()) : poseInRoot(c.transform(), root);
    const ColliderShape shape = c.shapeFor(pose.scale);
    const bool shapeChanged = !b.btShape || !(shape == b.shape);
    // Whichever way it goes below, b.shape ends up this shape.
    b.settings = c.settingChanges();
    b.scale = pose.scale;
    const bool placed = b.child || b.inWorld || b.group;
    const ColliderGroup::Key key{root, c.object().layer(), c.isTrigger()};
    const bool sameGroup = want ? !b.group : b.group && b.group->key == key;
    if (placed && b.body == want && b.child == child && b.trigger == c.isTrigger() && sameGroup && !shapeChanged) return;

    const bool reshape = shapeChanged || child != b.child;  // children's shapes reach ahead
    detach(c);
    if (reshape) {
        b.btShape = makeShape(shape, child);
        b.btShape->setUserPointer(&c);
        b.shape = shape;
    }
    b.body = want;
    b.child = child;
    b.trigger = c.isTrigger();
    if (want) want->binding_->attached.push_back(&c);
    if (child) {
        BodyBinding& body = *want->binding_;
        if (!body.rebuild) {
            body.rebuild = true;
            rebuild_.push_back(want);
        }
        return;
    }
    if (!want) {
        b.pose = groupChildPose(pose, shape);
        b.rootScale = root->transform().localScale();
        b.seen = Transform::lastChangeStamp();
        b.poseParent = nullptr;
        joinGroup(c, key);
        return;
    }
    if (!b.object) {
        b.object = std::make_unique<btCollisionObject>();
        b.object->setUserPointer(&c);
        b.object->setUserIndex(kColliderTag);
    }
    btCollisionObject& o = *b.object;
    o.setCollisionShape(b.btShape.get());
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    b.pose = colliderPose(pose, shape);
    o.setWorldTransform(b.pose);
    o.setInterpolationWorldTransform(b.pose);
    addToWorld(o);
    // A body's trigger stays awake so that it meets static colliders.
    o.forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
}

// A standalone collider into the world.
void PhysicsWorld::addToWorld(btCollisionObject& o) {
    makeBroadphaseRoom();
    world_.addCollisionObject(&o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    recordBounds(o);
}

// Bullet's sweep cannot grow (a full one hands out an entry it does not have): a new one with
// twice the room takes every entry over, with the same bounds and filters. Pairs are found again
// at the next step; the contacts they had go with the old sweep.
void PhysicsWorld::makeBroadphaseRoom() {
    if (static_cast<unsigned>(world_.getNumCollisionObjects()) < broadphaseRoom_) return;
    btCollisionObjectArray& objects = world_.getCollisionObjectArray();
    struct Entry {
        btCollisionObject* object;
        int group, mask;
    };
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(objects.size()));
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        entries.push_back({o, proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask});
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher_);
        broadphase_->destroyProxy(proxy, &dispatcher_);
        o->setBroadphaseHandle(nullptr);
    }
    broadphaseRoom_ *= 2;
    std::unique_ptr<btBroadphaseInterface> grown = makeBroadphase(broadphaseRoom_);
    world_.setBroadphase(grown.get());
    broadphase_ = std::move(grown);
    world_.getPairCache()->setOverlapFilterCallback(this);
    for (const Entry& e : entries) {
        btVector3 lo, hi;
        e.object->getCollisionShape()->getAabb(e.object->getWorldTransform(), lo, hi);
        e.object->setBroadphaseHandle(broadphase_->createProxy(lo, hi, e.object->getCollisionShape()->getShapeType(), e.object,
                                                               e.group, e.mask, &dispatcher_));
    }
}

// The sweep's entries keep the bounds that the ray casts read only once they are moved; a new
// entry is handed the bounds it was made with, unchanged, so pairs are found as before.
void PhysicsWorld::recordBounds(btCollisionObject& o) {
    // The object must already be in the world, as it has no broadphase handle before that.
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    broadphase_->setAabb(o.getBroadphaseHandle(), lo, hi, &dispatcher_);
}

// Undoes whatever placement the collider has, and does nothing for one not yet placed. Its
// collision object stays in the binding for reuse.
void PhysicsWorld::detach(Collider& c) {
    ColliderBinding& b = *c.binding_;
    if (b.inWorld) {
        world_.removeCollisionObject(b.object.get());
        b.inWorld = false;
    }
    if (b.group) leaveGroup(c);
    if (b.body) {
        BodyBinding& body = *b.body->binding_;
        std::erase(body.attached, &c);
        if (b.child) {
            // The compound must never point at a shape that is about to go.
            if (b.btShape) body.compound->removeChildShape(b.btShape.get());
            // Losing a solid child changes the compound, so the body is rebuilt; losing a trigger
            // does not.
            if (!body.rebuild) {
                body.rebuild = true;
                rebuild_.push_back(b.body);
            }
        }
    }
    b.body = nullptr;
    b.child = false;
}

void PhysicsWorld::rebuildBody(Rigidbody& rb) {
    BodyBinding& b = *rb.binding_;
    b.rebuild = false;
    btRigidBody& body = *b.body;
    // Out of the world and back: the broadphase and the contact caches see the new shape.
    if (body.isInWorld()) world_.removeRigidBody(&body);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.attached.size()));
    const Vec3 bodyPos = rb.transform().position();
    const Quat bodyRot = rb.transform().rotation();
    const Quat inv = glm::inverse(bodyRot);
    for (Collider* c : b.attached) {
        ColliderBinding& cb = *c->binding_;
        if (!cb.child) continue;
        const WorldPose pose = worldPose(c->transform());
        const Vec3 centre = pose.position + pose.rotation * cb.shape.offset;
        cb.pose = btTransform(bt(inv * pose.rotation), bt(inv * (centre - bodyPos)));
        compound->addChildShape(cb.pose, cb.btShape.get());
    }
    body.setCollisionShape(compound.get());
    b.compound = std::move(compound);
    applyBodySettings(rb);
    makeBroadphaseRoom();
    world_.addRigidBody(&body);
    recordBounds(body);
    body.forceActivationState(DISABLE_DEACTIVATION);
}

// Both callers take the body out of the world first. The values copied here are what pushBody
// compares with the component to notice a change.
void PhysicsWorld::applyBodySettings(Rigidbody& rb) {
    BodyBinding& b = *rb.binding_;
    btRigidBody& body = *b.body;
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    b.freezeRotation = rb.freezeRotation;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // Bullet reads a mass of zero as immovable, so a dynamic body gets at least 0.0001. b.mass
        // keeps the unclamped value; otherwise pushBody would see a difference at every step.
        const float mass = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        // Inertia left at zero means that no torque can turn the body, as wanted when rotation is
        // frozen. An empty compound has nothing to compute it from.
        if (!b.freezeRotation && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    // setMassProps marks a massless body static; ours is kinematic or dynamic, never static.
    body.setCollisionFlags(flags);
    body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    if (b.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    // Brings the world-space inertia in line with the values just set.
    body.updateInertiaTensor();
}

