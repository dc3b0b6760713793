#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "scene/Math.h"
#include "scene/SceneMemory.h"

class SceneObject;

enum class Space { Self, World };

using ChildList = std::vector<SceneObject*, SceneAllocator<SceneObject*>>;

// Pose of a scene object: local position, rotation and scale relative to its parent; the world
// pose is derived on demand from the parent chain.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        touch();
    }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        touch();
    }
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& deg) {
        localRotation_ = math::fromEuler(deg);
        touch();
    }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        touch();
    }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(const Vec3& deg) { setRotation(math::fromEuler(deg)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    // Moves by v, along the object's own axes by default.
    void translate(const Vec3& v, Space space = Space::Self);
    // Rotates by Euler angles, about the object's own axes by default.
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);

    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;

    SceneObject* parent() const { return parent_; }
    const ChildList& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t i) const { return children_.at(i); }
    // A direct child by name, or a descendant by "a/b/c" path; null when absent.
    SceneObject* find(std::string_view path) const;

    // Set from one program-wide counter at every change of the local pose or of the parent: a
    // stamp above one read earlier means this transform changed since (what follows an object
    // cheaply, without comparing poses).
    uint64_t changeStamp() const { return stamp_; }
    static uint64_t lastChangeStamp() { return lastStamp_; }

private:
    friend class SceneObject;
    friend class KeptCopies;
    void touch() { stamp_ = ++lastStamp_; }
    static inline uint64_t lastStamp_ = 0;
    uint64_t stamp_ = 0;
    SceneObject* owner_;
    SceneObject* parent_ = nullptr;
    ChildList children_;  // owned by the SceneObject
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
};
