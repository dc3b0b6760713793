#include "render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "scene/SceneObject.h"
#include "scene/Transform.h"

Camera::Camera(const Camera& other)
    : Component(other), fieldOfView(other.fieldOfView), nearClip(other.nearClip), farClip(other.farClip), background(other.background) {}
Camera::~Camera() { onDisable(); }
void Camera::onEnable() { list_.add(this, slot_); }
void Camera::onDisable() {
    list_.remove(slot_, [](Camera& c) -> int& { return c.slot_; });
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // The earliest enabled one: slots reorder on removal, so pick by a stable rule (first in list).
    for (Camera* c : list_.items())
        if (!best) best = c;
    return best;
}

Mat4 Camera::viewMatrix() const {
    // The eye's pose without scale; the world and view share handedness, so the view is simply
    // the inverse of the eye's rigid pose.
    const Transform& t = transform();
    const Mat4 pose = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect, float far) const {
    const float nearZ = std::max(nearClip, 1e-3f);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-3f), nearZ, std::max(far, nearZ * 2));
}
