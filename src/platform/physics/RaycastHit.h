#pragma once
#include "scene/Math.h"

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};     // the surface normal at the point, facing the ray's origin
    float distance = 0.0f; // from the origin along the ray

    SceneObject& object() const;
    Transform& transform() const;
    Rigidbody* rigidbody() const;
};
