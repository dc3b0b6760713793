// Deriving from Bullet's shapes emits their inline virtuals here, and GCC then flags a
// false "maybe uninitialized" inside Bullet's own btBoxShape::getPlane.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "app/Engine.h"
#include "physics/Physics.h"
#include "scene/SceneObject.h"

namespace {

// Which of ours a Bullet collision object is (its user pointer is then a Collider or a Rigidbody).
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;
// A solid pair counts as touching within this gap; Bullet keeps contact points a little longer.
constexpr float kTouchGap = 0.01f;

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// Root-to-leaf composition of position, rotation and scale (what Transform derives, without
// building matrices: cheap enough to run for every static collider at every step).
WorldPose worldPose(const Transform& t) {
    const SceneObject* parent = t.parent();
    if (!parent) return {t.localPosition(), t.localRotation(), t.localScale()};
    const WorldPose p = worldPose(parent->transform());
    return {p.position + p.rotation * (p.scale * t.localPosition()), p.rotation * t.localRotation(), p.scale * t.localScale()};
}

btTransform colliderPose(const WorldPose& object, const ColliderShape& shape) {
    return btTransform(bt(object.rotation), bt(object.position + object.rotation * shape.offset));
}

// Contacts are looked for this far ahead of touching, and kept until this far apart (Bullet
// scales the second by each shape's size). Bullet tests a compound's children only once their
// bounds meet: a body falling at a few metres per second would sink a whole step into the
// ground before the solver hears of it. Children of bodies therefore report bounds that reach
// ahead by the lead; the solver treats the early points as speculative contacts.
constexpr float kChildLead = 0.15f;
constexpr float kBreakingThreshold = 0.1f;

template <class Base>
class LeadShape : public Base {
public:
    using Base::Base;
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        Base::getAabb(t, aabbMin, aabbMax);
        const btVector3 lead(kChildLead, kChildLead, kChildLead);
        aabbMin -= lead;
        aabbMax += lead;
    }
};

template <template <class> class Wrap>
std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: return std::make_unique<Wrap<btBoxShape>>(bt(s.halfExtents));
        case ColliderShape::Kind::Sphere: return std::make_unique<Wrap<btSphereShape>>(s.radius);
        case ColliderShape::Kind::Capsule: {
            const float cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
            if (s.axis == 0) return std::make_unique<Wrap<btCapsuleShapeX>>(s.radius, cylinder);
            if (s.axis == 2) return std::make_unique<Wrap<btCapsuleShapeZ>>(s.radius, cylinder);
            return std::make_unique<Wrap<btCapsuleShape>>(s.radius, cylinder);
        }
    }
    return nullptr;
}

template <class Base>
using Plain = Base;

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, bool bodyChild) {
    return bodyChild ? buildShape<LeadShape>(s) : buildShape<Plain>(s);
}

// Whether a point given in the shape's own frame lies inside it (the surface counts as inside).
bool contains(const ColliderShape& s, const btVector3& p) {
    constexpr float eps = 1e-5f;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::abs(p.x()) <= s.halfExtents.x + eps && std::abs(p.y()) <= s.halfExtents.y + eps &&
                   std::abs(p.z()) <= s.halfExtents.z + eps;
        case ColliderShape::Kind::Sphere: return p.length2() <= (s.radius + eps) * (s.radius + eps);
        case ColliderShape::Kind::Capsule: {
            const float half = std::max(0.0f, 0.5f * s.height - s.radius);
            btVector3 q = p;
            q[s.axis] = p[s.axis] - std::clamp<float>(p[s.axis], -half, half);
            return q.length2() <= (s.radius + eps) * (s.radius + eps);
        }
    }
    return false;
}

}  // namespace

// ---- set-up ----

namespace {
// Sweep and prune: the track moves all its blocks together, which keeps their order along the
// axes, so moving them costs little. The runner's world stays near the origin (the track
// comes to the hero), well inside these bounds. Without its ray-cast accelerator: that second
// tree (a Dbvt) was refreshed for every moved collider at every step, which cost more than the
// handful of rays a frame save by it; a ray now checks each entry's bounds itself.
constexpr float kWorldHalfSize = 5000.0f;
constexpr unsigned kMaxColliders = 32768;

std::unique_ptr<btBroadphaseInterface> makeBroadphase() {
    const btVector3 half(kWorldHalfSize, kWorldHalfSize, kWorldHalfSize);
    return std::make_unique<bt32BitAxisSweep3>(-half, half, kMaxColliders, nullptr, /*disableRaycastAccelerator=*/true);
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : dispatcher_(&config_), broadphase_(makeBroadphase()), world_(&dispatcher_, broadphase_.get(), &solver_, &config_) {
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

// ---- registration ----

void PhysicsWorld::addCollider(Collider& c) {
    if (c.binding_) return;
    c.binding_ = std::make_unique<ColliderBinding>();
    c.binding_->index = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    markDirty(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.binding_) return;
    endContacts(c);
    if (c.binding_->dirty) std::erase(dirty_, &c);
    releaseCollider(c);
    const int i = c.binding_->index;
    colliders_[static_cast<size_t>(i)] = colliders_.back();
    colliders_[static_cast<size_t>(i)]->binding_->index = i;
    colliders_.pop_back();
    c.binding_.reset();
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.binding_) return;
    auto b = std::make_unique<BodyBinding>();
    b->compound = std::make_unique<btCompoundShape>(true, 2);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, b->compound.get());
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(&rb);
    b->body->setUserIndex(kBodyTag);
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->lastPosition = rb.transform().position();
    b->lastRotation = rb.transform().rotation();
    b->body->setWorldTransform(btTransform(bt(b->lastRotation), bt(b->lastPosition)));
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    b->index = static_cast<int>(bodies_.size());
    rb.binding_ = std::move(b);
    bodies_.push_back(&rb);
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
    rb.velocity_ = fromBt(b.body->getLinearVelocity());
    // Its colliders become static or join a body further up, at the next sync.
    const std::vector<Collider*> attached = b.attached;
    for (Collider* c : attached) {
        detach(*c);
        markDirty(*c);
    }
    std::erase(rebuild_, &rb);
    releaseBody(rb);
    const int i = b.index;
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->binding_->index = i;
    bodies_.pop_back();
    rb.binding_.reset();
}

void PhysicsWorld::releaseCollider(Collider& c) {
    detach(c);
    c.binding_->object.reset();
    c.binding_->btShape.reset();
}

void PhysicsWorld::releaseBody(Rigidbody& rb) {
    BodyBinding& b = *rb.binding_;
    if (b.body->isInWorld()) world_.removeRigidBody(b.body.get());
    for (Collider* c : b.attached) {
        c->binding_->body = nullptr;
        c->binding_->child = false;
    }
    b.attached.clear();
}

void PhysicsWorld::markDirty(Collider& c) {
    if (c.binding_->dirty) return;
    c.binding_->dirty = true;
    dirty_.push_back(&c);
}

void PhysicsWorld::setBodyVelocity(Rigidbody& rb, const Vec3& v) {
    btRigidBody& body = *rb.binding_->body;
    if (rb.binding_->kinematic) return;
    body.setLinearVelocity(bt(v));
}

// ---- structure ----

void PhysicsWorld::syncStructure() {
    while (!dirty_.empty()) {
        std::vector<Collider*> batch;
        batch.swap(dirty_);
        for (Collider* c : batch) {
            c->binding_->dirty = false;
            attach(*c);
        }
    }
    while (!rebuild_.empty()) {
        std::vector<Rigidbody*> batch;
        batch.swap(rebuild_);
        for (Rigidbody* rb : batch) rebuildBody(*rb);
    }
}

// Puts a collider where it belongs now: into its body's compound or into the world on its own.
void PhysicsWorld::attach(Collider& c) {
    ColliderBinding& b = *c.binding_;
    Rigidbody* want = nullptr;
    for (SceneObject* o = &c.object(); o && !want; o = o->transform().parent())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->binding_) {
                want = rb;
                break;
            }
    const bool child = want && !c.isTrigger;
    const WorldPose pose = worldPose(c.transform());
    const ColliderShape shape = c.shapeFor(pose.scale);
    const bool shapeChanged = !b.btShape || !(shape == b.shape);
    const bool placed = b.child || b.inWorld;
    if (placed && b.body == want && b.child == child && b.trigger == c.isTrigger && !shapeChanged) return;

    const bool reshape = shapeChanged || child != b.child;  // children's shapes reach ahead
    detach(c);
    if (reshape) {
        b.btShape = makeShape(shape, child);
        b.btShape->setUserPointer(&c);
        b.shape = shape;
    }
    b.body = want;
    b.child = child;
    b.trigger = c.isTrigger;
    if (want) want->binding_->attached.push_back(&c);
    if (child) {
        BodyBinding& body = *want->binding_;
        if (!body.rebuild) {
            body.rebuild = true;
            rebuild_.push_back(want);
        }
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
    // Static ones sleep (their bounds are refreshed by hand when they move); a body's trigger
    // stays awake so that it meets static colliders.
    o.forceActivationState(want ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    b.inWorld = true;
}

// A standalone collider into the world.
void PhysicsWorld::addToWorld(btCollisionObject& o) {
    world_.addCollisionObject(&o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    recordBounds(o);
}

// The sweep's entries keep the bounds that the ray casts read only once they are moved; a new
// entry is handed the bounds it was made with, unchanged, so pairs are found as before.
void PhysicsWorld::recordBounds(btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    broadphase_->setAabb(o.getBroadphaseHandle(), lo, hi, &dispatcher_);
}

void PhysicsWorld::detach(Collider& c) {
    ColliderBinding& b = *c.binding_;
    if (b.inWorld) {
        world_.removeCollisionObject(b.object.get());
        b.inWorld = false;
    }
    if (b.body) {
        BodyBinding& body = *b.body->binding_;
        std::erase(body.attached, &c);
        if (b.child) {
            // The compound must never point at a shape that is about to go.
            if (b.btShape) body.compound->removeChildShape(b.btShape.get());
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
    world_.addRigidBody(&body);
    recordBounds(body);
    body.forceActivationState(DISABLE_DEACTIVATION);
}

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
        const float mass = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!b.freezeRotation && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    // setMassProps marks a massless body static; ours is kinematic or dynamic, never static.
    body.setCollisionFlags(flags);
    body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    if (b.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    body.updateInertiaTensor();
}

// ---- the step ----

void PhysicsWorld::pushPoses() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        ColliderBinding& b = *c.binding_;
        if (c.isTrigger != b.trigger) {
            attach(c);
            continue;
        }
        if (b.child || !b.inWorld) continue;  // children go with their body
        const WorldPose pose = worldPose(c.transform());
        const ColliderShape shape = c.shapeFor(pose.scale);
        btCollisionObject& o = *b.object;
        if (!(shape == b.shape)) {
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
            o.forceActivationState(b.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            continue;
        }
        const btTransform t = colliderPose(pose, shape);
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
            const ColliderShape shape = c->shapeFor(pose.scale);
            const Vec3 centre = pose.position + pose.rotation * shape.offset;
            const btTransform rel(bt(inv * pose.rotation), bt(inv * (centre - bodyPos)));
            const bool reshaped = !(shape == cb.shape);
            if (reshaped) {
                retired.push_back(std::move(cb.btShape));
                cb.btShape = makeShape(shape, true);
                cb.btShape->setUserPointer(c);
                cb.shape = shape;
            }
            if (reshaped || !(rel == cb.pose)) b.rebuild = true;
        }
        if (b.rebuild) rebuild_.push_back(rb);
    }
    syncStructure();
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

// ---- contacts ----

PhysicsWorld::Event PhysicsWorld::makeEvent(EventKind kind, Collider& a, Collider& b) const {
    Event e{kind, Ref<Collider>(&a), Ref<Collider>(&b), {}, {}, {}, {}};
    Rigidbody* ra = a.binding_ ? a.binding_->body : nullptr;
    Rigidbody* rb = b.binding_ ? b.binding_->body : nullptr;
    if (ra && &ra->object() != &a.object()) e.aBody = &ra->object();
    if (rb && &rb->object() != &b.object()) e.bBody = &rb->object();
    e.forA.collider = &b;
    e.forA.rigidbody = rb;
    e.forB.collider = &a;
    e.forB.rigidbody = ra;
    return e;
}

void PhysicsWorld::collectContacts(std::vector<Event>& events) {
    struct Found {
        Collider* a;
        Collider* b;
        bool trigger;
        std::vector<ContactPoint> points;  // normals towards a
    };
    std::unordered_map<PairKey, Found, PairHash> now;
    const int manifolds = dispatcher_.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* man = dispatcher_.getManifoldByIndexInternal(m);
        const int n = man->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        if (!Physics::layersCollide(layerOf(*o0), layerOf(*o1))) continue;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = man->getContactPoint(k);
            const Side s0 = sideOf(o0, pt.m_index0), s1 = sideOf(o1, pt.m_index1);
            if (!s0.collider || !s1.collider) continue;
            const bool trigger = s0.collider->binding_->trigger || s1.collider->binding_->trigger;
            if (trigger) {
                if (pt.getDistance() > 0.0f) continue;
            } else {
                if (pt.getDistance() > kTouchGap) continue;
                // Collision reports need a body the solver moves.
                const bool dyn0 = s0.body && !s0.body->binding_->kinematic;
                const bool dyn1 = s1.body && !s1.body->binding_->kinematic;
                if (!dyn0 && !dyn1) continue;
            }
            const bool swap = s1.collider < s0.collider;
            Collider* a = swap ? s1.collider : s0.collider;
            Collider* b = swap ? s0.collider : s1.collider;
            auto [it, fresh] = now.try_emplace(PairKey{a, b}, Found{a, b, trigger, {}});
            if (!trigger) {
                // Bullet's normal points from body 1 towards body 0.
                const Vec3 n0 = fromBt(pt.m_normalWorldOnB);
                const Vec3 mid = 0.5f * (fromBt(pt.getPositionWorldOnA()) + fromBt(pt.getPositionWorldOnB()));
                it->second.points.push_back({mid, swap ? -n0 : n0, pt.getDistance()});
            }
            (void)fresh;
        }
    }

    auto velocityOf = [](Collider& c) {
        Rigidbody* rb = c.binding_->body;
        return rb ? rb->binding_->stepVelocity : Vec3(0.0f);
    };
    std::unordered_map<PairKey, Touch, PairHash> next;
    next.reserve(now.size());
    for (auto& [key, f] : now) {
        const auto old = touching_.find(key);
        const bool was = old != touching_.end();
        if (!was) {
            if (f.trigger) {
                events.push_back(makeEvent(EventKind::TriggerEnter, *f.a, *f.b));
            } else {
                Event e = makeEvent(EventKind::CollisionEnter, *f.a, *f.b);
                const Vec3 va = velocityOf(*f.a), vb = velocityOf(*f.b);
                e.forA.relativeVelocity = vb - va;
                e.forB.relativeVelocity = va - vb;
                e.forA.contacts = f.points;
                for (ContactPoint& p : f.points) p.normal = -p.normal;
                e.forB.contacts = std::move(f.points);
                events.push_back(std::move(e));
            }
        } else if (f.trigger) {
            events.push_back(makeEvent(EventKind::TriggerStay, *f.a, *f.b));
        }
        next.emplace(key, Touch{Ref<Collider>(f.a), Ref<Collider>(f.b), f.trigger});
    }
    for (auto& [key, t] : touching_) {
        if (now.count(key) || !t.trigger) continue;
        Collider* a = t.a.get();
        Collider* b = t.b.get();
        if (a && b) events.push_back(makeEvent(EventKind::TriggerExit, *a, *b));
    }
    touching_ = std::move(next);
    if (!pendingExits_.empty()) {
        // Contacts ended by a disable come first: they ended before this step.
        std::vector<Event> all = std::move(pendingExits_);
        pendingExits_.clear();
        for (Event& e : events) all.push_back(std::move(e));
        events = std::move(all);
    }
}

// A collider leaving the world ends its contacts; the exits go out with the next step's reports.
void PhysicsWorld::endContacts(Collider& c) {
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->first.a != &c && it->first.b != &c) {
            ++it;
            continue;
        }
        Collider* a = it->second.a.get();
        Collider* b = it->second.b.get();
        if (it->second.trigger && a && b) pendingExits_.push_back(makeEvent(EventKind::TriggerExit, *a, *b));
        it = touching_.erase(it);
    }
}

namespace {
const char* hookName(int kind) {
    static const char* const names[] = {"onTriggerEnter", "onTriggerStay", "onTriggerExit", "onCollisionEnter"};
    return names[kind];
}

// Every active component of `target` hears of the contact with `other`. The list is taken
// first and each entry checked again: a hook may disable, add or destroy components.
template <class F>
void tell(SceneObject* target, const Ref<Collider>& other, const char* hook, F&& call) {
    if (!target) return;
    std::vector<Ref<Component>> list;
    list.reserve(target->components().size());
    for (const auto& c : target->components()) list.emplace_back(c.get());
    for (const auto& r : list) {
        Component* c = r.get();
        Collider* o = other.get();
        if (!c || !o) continue;
        if (!c->isActiveAndEnabled()) continue;
        Engine::guarded(*c, hook, [&] { call(*c, *o); });
    }
}
}  // namespace

void PhysicsWorld::dispatch(std::vector<Event>& events) {
    for (Event& e : events) {
        const char* hook = hookName(static_cast<int>(e.kind));
        auto side = [&](const Ref<Collider>& self, const Ref<SceneObject>& bodyObj, const Ref<Collider>& other, Collision& col) {
            auto call = [&](Component& c, Collider& o) {
                switch (e.kind) {
                    case EventKind::TriggerEnter: c.onTriggerEnter(o); break;
                    case EventKind::TriggerStay: c.onTriggerStay(o); break;
                    case EventKind::TriggerExit: c.onTriggerExit(o); break;
                    case EventKind::CollisionEnter: c.onCollisionEnter(col); break;
                }
            };
            if (Collider* s = self.get()) tell(&s->object(), other, hook, call);
            if (self.get()) tell(bodyObj.get(), other, hook, call);
        };
        side(e.a, e.aBody, e.b, e.forA);
        side(e.b, e.bBody, e.a, e.forB);
    }
}

// ---- rays ----

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
    hit = RaycastHit{};
    constexpr float kLongest = 1e5f;  // an "endless" ray, in world units
    const float len2 = glm::dot(direction, direction);
    if (!(len2 > 0.0f) || !std::isfinite(len2) || !(maxDistance >= 0.0f)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    const Vec3 dir = direction / std::sqrt(len2);
    const float length = std::min(maxDistance, kLongest);
    syncStructure();

    // Cast from a skin behind the origin so that a surface the origin has just sunk through
    // is still found (at distance 0); what the origin lies deeper inside is skipped. Bullet's
    // broadphase picks the candidates; boxes get its exact slab test in their own frame,
    // spheres and capsules its convex ray cast.
    const float skin = Physics::kRaySkin;
    struct Closest : btBroadphaseRayCallback {
        uint32_t mask = 0;
        btVector3 from, to, start;
        float total = 0, skin = 0;
        Collider* best = nullptr;
        float fraction = 1.0f;
        btVector3 normal{0, 0, 0};

        bool wanted(const Collider& c) const { return (mask >> (c.object().layer() & 31)) & 1u; }
        // One shape of a collider, posed at `frame`.
        void test(Collider& c, const btTransform& frame, const btCollisionShape& shape, btCollisionObject* owner) {
            const ColliderBinding& b = *c.binding_;
            const btVector3 localFrom = frame.invXform(from);
            if (contains(b.shape, localFrom)) return;
            float f = 1.0f;
            btVector3 n;
            if (b.shape.kind == ColliderShape::Kind::Box) {
                btScalar param = fraction;
                btVector3 localNormal;
                const btVector3 h = bt(b.shape.halfExtents);
                if (!btRayAabb(localFrom, frame.invXform(to), -h, h, param, localNormal)) return;
                f = static_cast<float>(param);
                n = -(frame.getBasis() * localNormal);  // Bullet gives it facing into the box
            } else {
                btCollisionWorld::ClosestRayResultCallback one(from, to);
                one.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
                one.m_closestHitFraction = fraction;
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                                btTransform(btQuaternion::getIdentity(), to), owner, &shape, frame, one);
                if (!one.hasHit()) return;
                f = static_cast<float>(one.m_closestHitFraction);
                n = one.m_hitNormalWorld;
            }
            if (f >= fraction) return;
            // A surface behind the origin counts only when the origin is inside what it bounds.
            if (f * total < skin && !contains(b.shape, frame.invXform(start))) return;
            fraction = f;
            best = &c;
            normal = n;
        }
        bool process(const btBroadphaseProxy* proxy) override {
            // The broadphase hands over every entry: the ray must reach its bounds first.
            // (The proxy keeps its minimum and maximum corners side by side, as the test reads them.)
            btScalar enter = 0;
            if (!btRayAabb2(from, m_rayDirectionInverse, m_signs, &proxy->m_aabbMin, enter, 0, m_lambda_max)) return true;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kColliderTag) {
                auto* c = static_cast<Collider*>(o->getUserPointer());
                if (wanted(*c)) test(*c, o->getWorldTransform(), *o->getCollisionShape(), o);
            } else if (o->getUserIndex() == kBodyTag) {
                const btCompoundShape& compound = *static_cast<Rigidbody*>(o->getUserPointer())->binding_->compound;
                for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                    const btCollisionShape* shape = compound.getChildShape(i);
                    auto* c = static_cast<Collider*>(shape->getUserPointer());
                    if (wanted(*c)) test(*c, o->getWorldTransform() * compound.getChildTransform(i), *shape, o);
                }
            }
            return true;
        }
    } cb;
    cb.mask = static_cast<uint32_t>(layerMask);
    cb.from = bt(origin - dir * skin);
    cb.to = bt(origin + dir * length);
    cb.start = bt(origin);
    cb.total = length + skin;
    cb.skin = skin;
    const btVector3 rayDir = bt(dir);
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = rayDir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / rayDir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    cb.m_lambda_max = rayDir.dot(cb.to - cb.from);
    broadphase_->rayTest(cb.from, cb.to, cb);
    if (!cb.best) return false;
    const float d = std::max(0.0f, cb.fraction * cb.total - skin);
    hit.collider = cb.best;
    hit.distance = d;
    hit.point = origin + dir * d;
    hit.normal = glm::normalize(fromBt(cb.normal));
    return true;
}
