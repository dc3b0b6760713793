#pragma once
#include <vector>

#include "scene/Math.h"

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // points from the other collider towards the receiver
    float separation = 0.0f;  // negative while the two overlap
};

// What onCollisionEnter receives: the other collider of the contact.
class Collision {
public:
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if it has one
    Vec3 relativeVelocity{0.0f};     // the other's velocity minus the receiver's, before the step
    std::vector<ContactPoint> contacts;

    SceneObject& object() const;
    Transform& transform() const;
};
