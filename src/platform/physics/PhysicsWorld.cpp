// The world's set-up, its pair filter and the physics step.
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "app/Engine.h"
#include "physics/BulletBridge.h"
#include "physics/Physics.h"
#include "scene/SceneObject.h"

using namespace bullet;

// ---- set-up ----

namespace {
// Sweep and prune: the track moves all its blocks together, which keeps their order along the
// axes, so moving them costs little. The runner's world stays near the origin (the track
// comes to the hero), well inside these bounds. Without its ray-cast accelerator: that second
// tree (a Dbvt) was refreshed for every moved collider at every step, which cost more than the
// handful of rays a frame save by it; a ray now checks each entry's bounds itself.
constexpr float kWorldHalfSize = 5000.0f;
// The sweep holds a fixed number of entries, made up front (about 150 bytes each): room for a
// run's street (about 15 entries) and more, grown twofold whenever a world needs more.
constexpr unsigned kFirstBroadphaseRoom = 256;
}  // namespace

std::unique_ptr<btBroadphaseInterface> PhysicsWorld::makeBroadphase(unsigned room) {
    const btVector3 half(kWorldHalfSize, kWorldHalfSize, kWorldHalfSize);
    return std::make_unique<bt32BitAxisSweep3>(-half, half, room, nullptr, /*disableRaycastAccelerator=*/true);
}

namespace {
// Bullet's default pools make room for 4096 contact manifolds and 4096 collision algorithms
// up front (4.4 MB, every page written as the free lists are made); the run's busiest moments
// use fewer than 30 of each. Past the pools' size Bullet takes them from the heap.
constexpr int kPooledContacts = 256;

btDefaultCollisionConstructionInfo collisionPools() {
    bullet::useFastHeap();  // before the world's first allocation
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPooledContacts;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledContacts;
    return info;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : config_(collisionPools()),
      dispatcher_(&config_), broadphaseRoom_(kFirstBroadphaseRoom), broadphase_(makeBroadphase(broadphaseRoom_)), world_(&dispatcher_, broadphase_.get(), &solver_, &config_) {
    gContactBreakingThreshold = kBreakingThreshold;
    world_.getPairCache()->setOverlapFilterCallback(this);
    // Static colliders are kept asleep and their bounds refreshed only when they move.
    world_.setForceUpdateAllAabbs(false);
    world_.setGravity(bt(Physics::gravity()));
    current_ = this;
    // Colliders and bodies already in the scene (physics installed after a scene loaded).
    for (const auto& root : engine.scene().roots()) {
        root->visit([&](SceneObject& o) {
            for (const auto& c : o.components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) addBody(*rb);
                if (auto* col = dynamic_cast<Collider*>(c.get())) addCollider(*col);
            }
        });
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Everything Bullet holds goes before the world itself.
    for (Collider* c : colliders_) releaseCollider(*c);
    for (Rigidbody* rb : bodies_) releaseBody(*rb);
    colliders_.clear();
    bodies_.clear();
    if (current_ == this) current_ = nullptr;
}

// ---- filtering ----

int PhysicsWorld::layerOf(const btCollisionObject& o) const {
    if (o.getUserIndex() == kBodyTag) return static_cast<const Rigidbody*>(o.getUserPointer())->object().layer();
    if (o.getUserIndex() == kGroupTag) return static_cast<const ColliderGroup*>(o.getUserPointer())->key.layer;
    return static_cast<const Collider*>(o.getUserPointer())->object().layer();
}

PhysicsWorld::Side PhysicsWorld::sideOf(const btCollisionObject* o, int childIndex) const {
    if (!o) return {};
    if (o->getUserIndex() == kBodyTag) {
        auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
        const btCompoundShape& compound = *rb->binding_->compound;
        if (childIndex < 0 || childIndex >= compound.getNumChildShapes()) return {nullptr, rb};
        return {static_cast<Collider*>(compound.getChildShape(childIndex)->getUserPointer()), rb};
    }
    if (o->getUserIndex() == kColliderTag) {
        auto* c = static_cast<Collider*>(o->getUserPointer());
        return {c, c->binding_->body};
    }
    if (o->getUserIndex() == kGroupTag) {
        const auto* g = static_cast<const ColliderGroup*>(o->getUserPointer());
        if (childIndex < 0 || childIndex >= static_cast<int>(g->members.size())) return {};
        return {g->members[static_cast<size_t>(childIndex)], nullptr};
    }
    return {};
}

// Pairs worth testing: at least one side belongs to a body (static against static never
// reports), never a body against itself, and layers that the matrix lets touch.
bool PhysicsWorld::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const Side sa = sideOf(a, -1), sb = sideOf(b, -1);
    if (!sa.body && !sb.body) return false;
    if (sa.body == sb.body) return false;
    return Physics::layersCollide(layerOf(*a), layerOf(*b));
}

// ---- the step ----

void PhysicsWorld::pushPoses() {
    // Every group child's layer is checked against its group's below.
    const uint64_t layers = SceneObject::layerChanges();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        const size_t n = colliders_.size();
        // The colliders, their bindings and objects lie apart in memory and each is read only a
        // little here: the next ones are fetched while this one is looked at.
        if (i + 4 < n) __builtin_prefetch(colliders_[i + 4]);
        if (i + 2 < n) {
            const Collider& next = *colliders_[i + 2];
            __builtin_prefetch(next.binding_.get());
            __builtin_prefetch(&next.object().transform());
        }
        Collider& c = *colliders_[i];
        ColliderBinding& b = *c.binding_;
        if (c.isTrigger() != b.trigger) {
            attach(c);
            continue;
        }
        if (b.group) {
            pushGroupChild(c);
            continue;
        }
        if (b.child || !b.inWorld) continue;  // children go with their body
        const WorldPose pose = worldPose(c.transform());
        btCollisionObject& o = *b.object;
        if (ColliderShape shape; b.shapeChanged(c, pose.scale, shape)) {
            if (b.trigger && reshapeTrigger(c, pose, shape)) continue;
            // Bullet caches per-shape work with each pair: take the object out and back in.
            world_.removeCollisionObject(&o);
            b.btShape = makeShape(shape, false);
            b.btShape->setUserPointer(&c);
            b.shape = shape;
            o.setCollisionShape(b.btShape.get());
            b.pose = colliderPose(pose, shape);
            o.setWorldTransform(b.pose);
            o.setInterpolationWorldTransform(b.pose);
            addToWorld(o);
            o.forceActivationState(DISABLE_DEACTIVATION);
            continue;
        }
        const btTransform t = colliderPose(pose, b.shape);
        if (t == b.pose) continue;
        b.pose = t;
        o.setWorldTransform(t);
        o.setInterpolationWorldTransform(t);
        world_.updateSingleAabb(&o);
    }
    // A child collider that changed shape or moved against its body reshapes the compound; the
    // old shape lives until the compound no longer points at it.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    for (Rigidbody* rb : bodies_) {
        BodyBinding& b = *rb->binding_;
        if (b.rebuild) continue;
        const Vec3 bodyPos = rb->transform().position();
        const Quat inv = glm::inverse(rb->transform().rotation());
        for (Collider* c : b.attached) {
            ColliderBinding& cb = *c->binding_;
            if (!cb.child) continue;
            const WorldPose pose = worldPose(c->transform());
            ColliderShape shape;
            const bool reshaped = cb.shapeChanged(*c, pose.scale, shape);
            if (reshaped) {
                retired.push_back(std::move(cb.btShape));
                cb.btShape = makeShape(shape, true);
                cb.btShape->setUserPointer(c);
                cb.shape = shape;
            }
            const Vec3 centre = pose.position + pose.rotation * cb.shape.offset;
            const btTransform rel(bt(inv * pose.rotation), bt(inv * (centre - bodyPos)));
            if (reshaped || !(rel == cb.pose)) b.rebuild = true;
        }
        if (b.rebuild) rebuild_.push_back(rb);
    }
    pushGroupPoses();
    syncStructure();
    groupLayersAt_ = layers;
    retired.clear();
    for (Rigidbody* rb : bodies_) pushBody(*rb);
}

void PhysicsWorld::pushBody(Rigidbody& rb) {
    BodyBinding& b = *rb.binding_;
    btRigidBody& body = *b.body;
    if (rb.isKinematic != b.kinematic || rb.mass != b.mass || rb.freezeRotation != b.freezeRotation) {
        // Flags and mass of a body in the world: out and back in, as Bullet wants it.
        world_.removeRigidBody(&body);
        applyBodySettings(rb);
        makeBroadphaseRoom();
        world_.addRigidBody(&body);
        recordBounds(body);
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    const Vec3 g = rb.useGravity && !b.kinematic ? Physics::gravity() : Vec3(0.0f);
    body.setGravity(bt(g));
    const Vec3 p = rb.transform().position();
    const Quat q = rb.transform().rotation();
    if (p != b.lastPosition || q != b.lastRotation) {
        // Moved by its transform: a teleport, the velocity stays.
        const btTransform t(bt(q), bt(p));
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        world_.updateSingleAabb(&body);
        b.lastPosition = p;
        b.lastRotation = q;
    }
    b.stepVelocity = fromBt(body.getLinearVelocity());
}

void PhysicsWorld::pullBodies() {
    for (Rigidbody* rb : bodies_) {
        BodyBinding& b = *rb->binding_;
        if (b.kinematic) continue;
        const btTransform& t = b.body->getWorldTransform();
        Transform& tr = rb->transform();
        tr.setPosition(fromBt(t.getOrigin()));
        if (!b.freezeRotation) tr.setRotation(fromBt(t.getRotation()));
        b.lastPosition = tr.position();
        b.lastRotation = tr.rotation();
    }
}

void PhysicsWorld::syncTransforms() {
    syncStructure();
    pushPoses();
}

void PhysicsWorld::sceneArriving() {
    if (world_.getNumCollisionObjects() != 0) return;
    broadphase_->resetPool(&dispatcher_);
    solver_.reset();
    // The first steps of a scene come before its components' start, which may set another.
    Physics::setGravity(Physics::settingsGravity());
}

void PhysicsWorld::physicsStep(float dt) {
    if (stepping_) return;
    stepping_ = true;
    syncStructure();
    pushPoses();
    world_.setGravity(bt(Physics::gravity()));
    world_.stepSimulation(dt, 0, dt);
    pullBodies();
    std::vector<Event> events;
    collectContacts(events);
    stepping_ = false;
    dispatch(events);
}

