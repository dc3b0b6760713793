#include "physics/ShapeOverlap.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace bullet {

namespace {

// Bullet sees a sphere as a point, a capsule as a segment and a box as a smaller box, each
// swollen by its margin. Two shapes overlap when their cores lie within the two margins.
struct Core {
    enum class Kind { Segment, Box } kind = Kind::Segment;
    btVector3 p, q;           // a segment's ends (equal for a point)
    btVector3 half{0, 0, 0};  // a box's half extents, margin taken off
    btScalar margin = 0;
};

Core coreOf(const btCollisionShape& s, const btTransform& t) {
    Core c;
    switch (s.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            c.p = c.q = t.getOrigin();
            c.margin = static_cast<const btSphereShape&>(s).getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(s);
            const btVector3 along = t.getBasis().getColumn(cap.getUpAxis()) * cap.getHalfHeight();
            c.p = t.getOrigin() - along;
            c.q = t.getOrigin() + along;
            c.margin = cap.getRadius();
            break;
        }
        default: {
            const auto& box = static_cast<const btBoxShape&>(s);
            c.kind = Core::Kind::Box;
            c.half = box.getHalfExtentsWithoutMargin();
            c.margin = box.getMargin();
            break;
        }
    }
    return c;
}

// Squared distance between segments p1q1 and p2q2 (either may be a point).
btScalar segmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    constexpr btScalar eps = btScalar(1e-12);
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, u = 0;
    if (a <= eps && e <= eps) return r.length2();
    if (a <= eps) {
        u = std::clamp<btScalar>(f / e, 0, 1);
    } else {
        const btScalar c = d1.dot(r);
        if (e <= eps) {
            s = std::clamp<btScalar>(-c / a, 0, 1);
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denom = a * e - b * b;
            s = denom > 0 ? std::clamp<btScalar>((b * f - c * e) / denom, 0, 1) : 0;
            u = (b * s + f) / e;
            if (u < 0) {
                u = 0;
                s = std::clamp<btScalar>(-c / a, 0, 1);
            } else if (u > 1) {
                u = 1;
                s = std::clamp<btScalar>((b - c) / a, 0, 1);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * u)).length2();
}

// Squared distance from a point to a box core at pose t.
btScalar boxDistance2(const btVector3& point, const btVector3& half, const btTransform& t) {
    const btVector3 local = t.invXform(point);
    btVector3 out(0, 0, 0);
    for (int i = 0; i < 3; ++i) out[i] = std::max<btScalar>(btFabs(local[i]) - half[i], 0);
    return out.length2();
}

bool within(btScalar distance2, btScalar reach) { return distance2 <= reach * reach; }

}  // namespace

bool overlapTestable(const btCollisionShape& s) {
    const int type = s.getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

bool overlaps(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb) {
    const Core ca = coreOf(a, ta), cb = coreOf(b, tb);
    const btScalar reach = ca.margin + cb.margin;
    if (ca.kind == Core::Kind::Segment && cb.kind == Core::Kind::Segment) return within(segmentDistance2(ca.p, ca.q, cb.p, cb.q), reach);
    const bool pointA = ca.kind == Core::Kind::Segment && ca.p == ca.q;
    const bool pointB = cb.kind == Core::Kind::Segment && cb.p == cb.q;
    if (pointA && cb.kind == Core::Kind::Box) return within(boxDistance2(ca.p, cb.half, tb), reach);
    if (pointB && ca.kind == Core::Kind::Box) return within(boxDistance2(cb.p, ca.half, ta), reach);
    // A capsule or a box against a box: GJK on the cores, which stops as soon as it knows they
    // meet (the depth Bullet would go on to work out is what costs).
    btGjkEpaSolver2::sResults r;
    const auto& sa = static_cast<const btConvexShape&>(a);
    const auto& sb = static_cast<const btConvexShape&>(b);
    if (!btGjkEpaSolver2::Distance(&sa, ta, &sb, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;  // cores meet (or just touch)
    return r.distance <= reach;
}

}  // namespace bullet
