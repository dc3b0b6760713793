#pragma once
// Whether two of the world's shapes overlap, as a yes or no: what a trigger needs to know, at a
// fraction of the cost of the contact points and penetration depth the solver needs.
#include <btBulletDynamicsCommon.h>

namespace bullet {

// True for the shapes this test answers: spheres, boxes and capsules.
bool overlapTestable(const btCollisionShape& s);

// Whether the two shapes, each at its world transform, overlap or touch. Bullet rounds every
// shape by its collision margin (a box's edges and corners by the margin's radius), and so does
// this test, so its answer is the one Bullet's own contact points give. Both shapes must be
// overlapTestable.
bool overlaps(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb);

}  // namespace bullet
