/*
 * Derives world poses from local ones by recursing up the parent chain, with nothing cached, so a
 * world query costs a step for each ancestor. The world setters go the other way: they convert the
 * value into the parent's space, store it as the local pose and stamp this transform. Descendants
 * move along without being stamped themselves.
 */
#include "scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "scene/SceneObject.h"

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transform().transformPoint(localPosition_);
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->transform().inverseTransformPoint(p) : p;
    touch();
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->transform().rotation() * localRotation_;
}

void Transform::setRotation(const Quat& q) {
    if (!parent_) {
        localRotation_ = glm::normalize(q);
    } else {
        // World rotation is parent * local, so the parent's inverse on the left leaves the local
        // part.
        localRotation_ = glm::normalize(glm::inverse(parent_->transform().rotation()) * q);
    }
    touch();
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->transform().lossyScale() * localScale_;
}

void Transform::translate(const Vec3& v, Space space) {
    if (space == Space::World) {
        setPosition(position() + v);
    } else {
        // v is turned but not scaled, so its length is in world units even under a scaled parent.
        setPosition(position() + rotation() * v);
    }
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = math::fromEuler(eulerDegrees);
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * r);
        touch();
    } else {
        const Quat world = rotation();
        // On the left, r turns about the world axes; on the right, as above, about the object's
        // own.
        setRotation(r * world);
    }
}

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::worldMatrix() const {
    if (!parent_) return localMatrix();
    return parent_->transform().worldMatrix() * localMatrix();
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(worldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    // Needs a non-zero scale on every axis up the chain, or the matrix has no inverse.
    return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1.0f));
}

// Follows the first child of a matching name at each level and never goes back to try a namesake.
// An empty path, or one ending in '/', gives null.
SceneObject* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        SceneObject* next = nullptr;
        for (SceneObject* c : at->children_) {
            if (c->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        if (slash == std::string_view::npos) return next;
        at = &next->transform();
        path = path.substr(slash + 1);
    }
    return nullptr;
}
