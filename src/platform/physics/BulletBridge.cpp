// Deriving from Bullet's shapes emits their inline virtuals here, and GCC then flags a
// false "maybe uninitialized" inside Bullet's own btBoxShape::getPlane.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "physics/BulletBridge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "scene/SceneObject.h"
#include "scene/Transform.h"

namespace {
// Bullet zeroes what it allocates, through calloc, which glibc serves past its per-thread
// caches while free fills them: a block's shapes, tree nodes and pair records, made and freed
// every few seconds, all took the slow path. The same zeroed room, from malloc. (Called through
// a pointer: the compiler would turn malloc and a clearing memset back into calloc.)
void* (*volatile const clearRoom)(void*, int, size_t) = std::memset;
void* zeroedRoom(size_t bytes) {
    void* p = std::malloc(bytes);
    if (p) clearRoom(p, 0, bytes);
    return p;
}
void freeRoom(void* p) { std::free(p); }

using bullet::bt;
using bullet::kChildLead;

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
}  // namespace

namespace bullet {

void useFastHeap() {
    // Both take and give back plain heap memory, as Bullet's own do, so what was made before
    // (by another world) is freed alike.
    static const bool installed = (btAlignedAllocSetCustom(zeroedRoom, freeRoom), true);
    (void)installed;
}

WorldPose below(const WorldPose& p, const Transform& t) {
    return {p.position + p.rotation * (p.scale * t.localPosition()), p.rotation * t.localRotation(), p.scale * t.localScale()};
}

WorldPose worldPose(const Transform& t) {
    const SceneObject* parent = t.parent();
    if (!parent) return {t.localPosition(), t.localRotation(), t.localScale()};
    return below(worldPose(parent->transform()), t);
}

WorldPose poseInRoot(const Transform& t, const SceneObject*& root) {
    const SceneObject* parent = t.parent();
    if (!parent) {
        root = &t.object();
        return {Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), t.localScale()};
    }
    return below(poseInRoot(parent->transform(), root), t);
}

btTransform rootFrame(const SceneObject& root) {
    const Transform& t = root.transform();
    return btTransform(bt(t.localRotation()), bt(t.localPosition()));
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, bool bodyChild) {
    return bodyChild ? buildShape<LeadShape>(s) : buildShape<Plain>(s);
}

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

}  // namespace bullet
