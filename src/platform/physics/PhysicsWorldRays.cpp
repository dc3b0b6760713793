// Ray casts against the colliders, triggers included.
#include "physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "physics/BulletBridge.h"
#include "physics/Physics.h"
#include "scene/SceneObject.h"

using namespace bullet;

namespace {
// Wider than any rounding of the shapes' tests (world units): see Closest::reach.
constexpr float kPruneMargin = 0.01f;
}  // namespace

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
        std::vector<const btDbvtNode*>* stack = nullptr;  // the world's, kept from ray to ray
        bool layersKnown = false;  // every group's members are on its layer

        bool wanted(const Collider& c) const { return (mask >> (c.object().layer() & 31)) & 1u; }
        // Whether the ray, p0 to p1 in the frame of a sphere of radius r at its origin, can come
        // nearer it than the nearest hit so far. Bullet's convex cast is the costly test; this
        // bound, with the margin, only leaves out what the cast would find to be no nearer hit.
        bool mayMeetSphere(const btVector3& p0, const btVector3& p1, float r) const {
            const btVector3 d = p1 - p0;
            const btScalar dd = d.length2();
            if (!(dd > 0.0f)) return true;
            const btScalar t = std::clamp(-p0.dot(d) / dd, btScalar(0), btScalar(1));
            const btScalar reach = r + kPruneMargin;
            if ((p0 + d * t).length2() > reach * reach) return false;  // passes it by
            return p0.length() - reach < fraction * std::sqrt(dd);      // or meets it only further on
        }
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
                if (b.shape.kind == ColliderShape::Kind::Sphere && !mayMeetSphere(localFrom, frame.invXform(to), b.shape.radius))
                    return;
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
        // How far along the ray something may begin and still come nearer than the nearest
        // hit so far. Bounds hold what they bound, so what lies beyond needs no test; the margin
        // keeps the answer what a test of everything gives, whatever the order and however the
        // shapes' own tests round.
        btScalar reach(btScalar whole) const { return best ? std::min(whole, fraction * total + kPruneMargin) : whole; }
        // A group's children through the compound's tree, in the group's frame: Bullet's own
        // walk of the tree (children in the same order), with the reach shrinking as hits come.
        void leaves(const ColliderGroup& g, const btTransform& frame, btCollisionObject* owner) {
            const btDbvtNode* root = g.compound->getDynamicAabbTree()->m_root;
            if (!root) return;
            const btVector3 localFrom = frame.invXform(from), localTo = frame.invXform(to);
            btVector3 dir = localTo - localFrom;
            dir.normalize();
            btVector3 inverse;
            unsigned int signs[3];
            for (int i = 0; i < 3; ++i) {
                inverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
                signs[i] = inverse[i] < 0.0;
            }
            const btScalar whole = dir.dot(localTo - localFrom);
            const btCompoundShape& compound = *g.compound;
            std::vector<const btDbvtNode*>& nodes = *stack;
            nodes.clear();
            nodes.push_back(root);
            while (!nodes.empty()) {
                const btDbvtNode* node = nodes.back();
                nodes.pop_back();
                const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
                btScalar enter = 1.0f;
                if (!btRayAabb2(localFrom, inverse, signs, bounds, enter, 0, reach(whole))) continue;
                if (node->isinternal()) {
                    nodes.push_back(node->childs[0]);
                    nodes.push_back(node->childs[1]);
                    continue;
                }
                const int i = node->dataAsInt;
                Collider* member = g.members[static_cast<size_t>(i)];
                if (!member) continue;  // gone with its block, which is leaving
                if (wanted(*member)) test(*member, frame * compound.getChildTransform(i), *compound.getChildShape(i), owner);
            }
        }
        bool process(const btBroadphaseProxy* proxy) override {
            // The broadphase hands over every entry: the ray must reach its bounds first.
            // (The proxy keeps its minimum and maximum corners side by side, as the test reads them.)
            btScalar enter = 0;
            if (!btRayAabb2(from, m_rayDirectionInverse, m_signs, &proxy->m_aabbMin, enter, 0, reach(m_lambda_max))) return true;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kColliderTag) {
                auto* c = static_cast<Collider*>(o->getUserPointer());
                if (wanted(*c)) test(*c, o->getWorldTransform(), *o->getCollisionShape(), o);
            } else if (o->getUserIndex() == kGroupTag) {
                const auto& g = *static_cast<const ColliderGroup*>(o->getUserPointer());
                if (layersKnown && !((mask >> (g.key.layer & 31)) & 1u)) return true;
                leaves(g, o->getWorldTransform(), o);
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
    cb.stack = &rayNodes_;
    cb.layersKnown = groupLayersAt_ == SceneObject::layerChanges();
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

