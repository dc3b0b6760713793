// Ray casts against the colliders, triggers included.
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "physics/BulletBridge.h"
#include "physics/Physics.h"
#include "scene/SceneObject.h"

using namespace bullet;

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
            } else if (o->getUserIndex() == kGroupTag) {
                // The group's children through the compound's own tree, in the group's frame.
                const auto& g = *static_cast<const ColliderGroup*>(o->getUserPointer());
                const btTransform& frame = o->getWorldTransform();
                struct Leaves : btDbvt::ICollide {
                    Closest* ray;
                    const ColliderGroup* group;
                    const btTransform* frame;
                    btCollisionObject* owner;
                    void Process(const btDbvtNode* leaf) override {
                        const int i = leaf->dataAsInt;
                        Collider* member = group->members[static_cast<size_t>(i)];
                        if (!member) return;  // gone with its block, which is leaving
                        Collider& c = *member;
                        if (!ray->wanted(c)) return;
                        const btCompoundShape& compound = *group->compound;
                        ray->test(c, *frame * compound.getChildTransform(i), *compound.getChildShape(i), owner);
                    }
                } leaves;
                leaves.ray = this;
                leaves.group = &g;
                leaves.frame = &frame;
                leaves.owner = o;
                btDbvt::rayTest(g.compound->getDynamicAabbTree()->m_root, frame.invXform(from), frame.invXform(to), leaves);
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

