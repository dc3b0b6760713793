// Contact reports: what touches after a step, and the enter, stay, exit and collision hooks.
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/Engine.h"
#include "physics/BulletBridge.h"
#include "physics/Physics.h"
#include "scene/SceneObject.h"

using namespace bullet;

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

// Reports go out in the order Bullet holds its contact manifolds, which follows what the scene
// did (pairs found, pairs ended), never where the colliders lie in memory: a seeded run with a
// fixed frame time hears its contacts in the same order every time.
void PhysicsWorld::collectContacts(std::vector<Event>& events) {
    struct Found {
        Collider* a;
        Collider* b;
        bool trigger;
        std::vector<ContactPoint> points;  // normals towards a
        bool before = false;               // touching after the last step too
    };
    const int manifolds = dispatcher_.getNumManifolds();
    std::vector<Found> now;
    now.reserve(static_cast<size_t>(manifolds));
    std::unordered_map<PairKey, size_t, PairHash>& nowIndex = touchIndex_;  // into now
    nowIndex.clear();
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
            // Each pair's sides in the order of their handle slots, not of their addresses:
            // which side hears of it first is the same in every replay.
            const bool swap = s1.collider->handleIndex() < s0.collider->handleIndex();
            Collider* a = swap ? s1.collider : s0.collider;
            Collider* b = swap ? s0.collider : s1.collider;
            const auto [it, fresh] = nowIndex.try_emplace(PairKey{a, b}, now.size());
            if (fresh) now.push_back(Found{a, b, trigger, {}, false});
            if (!trigger) {
                // Bullet's normal points from body 1 towards body 0.
                const Vec3 n0 = fromBt(pt.m_normalWorldOnB);
                const Vec3 mid = 0.5f * (fromBt(pt.getPositionWorldOnA()) + fromBt(pt.getPositionWorldOnB()));
                now[it->second].points.push_back({mid, swap ? -n0 : n0, pt.getDistance()});
            }
        }
    }

    auto velocityOf = [](Collider& c) {
        Rigidbody* rb = c.binding_->body;
        return rb ? rb->binding_->stepVelocity : Vec3(0.0f);
    };
    // Which pairs touched before: marked on what touches now (no set of the old pairs made).
    for (const Touch& t : touching_)
        if (const auto it = nowIndex.find(t.key); it != nowIndex.end()) now[it->second].before = true;
    std::vector<Touch>& next = touchingNext_;
    next.clear();
    next.reserve(now.size());
    for (Found& f : now) {
        const PairKey key{f.a, f.b};
        if (!f.before) {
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
        next.push_back(Touch{key, Ref<Collider>(f.a), Ref<Collider>(f.b), f.trigger});
    }
    for (const Touch& t : touching_) {
        if (nowIndex.count(t.key) || !t.trigger) continue;
        Collider* a = t.a.get();
        Collider* b = t.b.get();
        if (a && b) events.push_back(makeEvent(EventKind::TriggerExit, *a, *b));
    }
    touching_.swap(next);
    if (!pendingExits_.empty()) {
        // Contacts ended by a disable come first: they ended before this step.
        std::vector<Event> all = std::move(pendingExits_);
        pendingExits_.clear();
        for (Event& e : events) all.push_back(std::move(e));
        events = std::move(all);
    }
}

// A trigger's pairs only ask whether the shapes overlap (see TriggerDispatcher) and keep
// nothing of a shape from one step to the next, so a trigger that changes size (a coin that
// shrinks on its way to the magnet) takes its new shape where it stands. Taking it out of the
// world and back, as a solid must be, would insert it into the broadphase afresh at every step.
bool PhysicsWorld::reshapeTrigger(Collider& c, const WorldPose& pose, const ColliderShape& shape) {
    ColliderBinding& b = *c.binding_;
    if (shape.kind != b.shape.kind) return false;
    std::unique_ptr<btCollisionShape> fresh = makeShape(shape, false);
    fresh->setUserPointer(&c);
    btCollisionObject& o = *b.object;
    o.setCollisionShape(fresh.get());
    b.btShape = std::move(fresh);
    b.shape = shape;
    b.pose = colliderPose(pose, shape);
    o.setWorldTransform(b.pose);
    o.setInterpolationWorldTransform(b.pose);
    world_.updateSingleAabb(&o);
    return true;
}

// A collider leaving the world ends its contacts; the exits go out with the next step's reports.
void PhysicsWorld::endContacts(Collider& c) {
    std::erase_if(touching_, [&](const Touch& t) {
        if (t.key.a != &c && t.key.b != &c) return false;
        Collider* a = t.a.get();
        Collider* b = t.b.get();
        if (t.trigger && a && b) pendingExits_.push_back(makeEvent(EventKind::TriggerExit, *a, *b));
        return true;
    });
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
    // On the stack for the handful of components an object holds: several reports a step.
    constexpr size_t kOnStack = 16;
    const auto& components = target->components();
    const size_t n = components.size();
    std::array<Ref<Component>, kOnStack> onStack;
    std::vector<Ref<Component>> onHeap(n > kOnStack ? n : 0);
    Ref<Component>* list = n > kOnStack ? onHeap.data() : onStack.data();
    for (size_t i = 0; i < n; ++i) list[i] = components[i].get();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i].get();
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

