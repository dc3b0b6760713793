#pragma once
// What the physics world shares between its parts: conversions to and from Bullet's types, the
// poses of colliders, the shapes made for them and a point-in-shape test.
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "physics/Collider.h"
#include "scene/Math.h"

class SceneObject;
class Transform;

namespace bullet {

// Which of ours a Bullet collision object is (its user pointer is then a Collider, a Rigidbody
// or a ColliderGroup).
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;
constexpr int kGroupTag = 3;
// A solid pair counts as touching within this gap; Bullet keeps contact points a little longer.
constexpr float kTouchGap = 0.01f;
// Contacts are looked for this far ahead of touching, and kept until this far apart (Bullet
// scales the second by each shape's size). Bullet tests a compound's children only once their
// bounds meet: a body falling at a few metres per second would sink a whole step into the
// ground before the solver hears of it. Children of bodies therefore report bounds that reach
// ahead by the lead; the solver treats the early points as speculative contacts.
constexpr float kChildLead = 0.15f;
constexpr float kBreakingThreshold = 0.1f;

inline btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The pose of t given its parent's: one step of the compositions below.
WorldPose below(const WorldPose& p, const Transform& t);

// Root-to-leaf composition of position, rotation and scale (what Transform derives, without
// building matrices: cheap enough to run for every static collider at every step).
WorldPose worldPose(const Transform& t);

// The same composition below the top-level object only: the pose in the top-level object's
// frame (its scale applied, its position and rotation left out), and that object.
WorldPose poseInRoot(const Transform& t, const SceneObject*& root);

inline btTransform colliderPose(const WorldPose& object, const ColliderShape& shape) {
    return btTransform(bt(object.rotation), bt(object.position + object.rotation * shape.offset));
}

// A group child's pose. A sphere is the same whichever way it faces: a spinning coin keeps
// the pose it had, and its group is not touched.
inline btTransform groupChildPose(const WorldPose& inRoot, const ColliderShape& shape) {
    const btVector3 centre = bt(inRoot.position + inRoot.rotation * shape.offset);
    if (shape.kind == ColliderShape::Kind::Sphere) return btTransform(btMatrix3x3::getIdentity(), centre);
    return btTransform(bt(inRoot.rotation), centre);
}

// The frame a group's children are posed in: the top-level object's position and rotation.
btTransform rootFrame(const SceneObject& root);

// Bullet's allocations from the heap's fast path (installed once, before the first world).
void useFastHeap();

// The Bullet shape of a collider; a body's child reports bounds that reach ahead by kChildLead.
std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, bool bodyChild);

// Whether a point given in the shape's own frame lies inside it (the surface counts as inside).
bool contains(const ColliderShape& s, const btVector3& p);

}  // namespace bullet
