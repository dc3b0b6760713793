/*
 * Answers questions about a contact or a ray hit by asking the collider it holds.
 */
#include "physics/Collision.h"

#include "physics/Collider.h"
#include "physics/RaycastHit.h"
#include "scene/SceneObject.h"

SceneObject& Collision::object() const { return collider->object(); }
Transform& Collision::transform() const { return collider->transform(); }

SceneObject& RaycastHit::object() const { return collider->object(); }
Transform& RaycastHit::transform() const { return collider->transform(); }
// Null without a collider; the two above return references and need one.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
