#pragma once
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// World space: x across the lanes, y up, +z towards the oncoming track. Angles are degrees.
// Euler angles apply z first, then x, then y (roll, pitch, yaw), and read back as 0 to 360.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {
Quat fromEuler(const Vec3& degrees);
// Each angle in [0, 360).
Vec3 toEuler(const Quat& q);
float wrapDegrees(float deg);  // to [0, 360)
float lerp(float a, float b, float t);  // t clamped to [0, 1]
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
float moveTowards(float current, float target, float maxDelta);
}  // namespace math
