#include "scene/Math.h"

#include <algorithm>
#include <cmath>

namespace math {

Quat fromEuler(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

float wrapDegrees(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    // Values a hair below 360 from rounding read as 0, as engines report them.
    if (w > 359.9999f) w = 0.0f;
    return w;
}

Vec3 toEuler(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix of qy * qx * qz; m[col][row].
    const glm::mat3 m = glm::mat3_cast(q);
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float cosX = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    // atan2 keeps pitch precise near +-90 degrees, where asin loses it.
    const float x = std::atan2(sinX, cosX);
    // Near gimbal lock only yaw - roll is defined: fold it all into yaw.
    const float y = cosX > 1e-5f ? std::atan2(m[2][0], m[2][2]) : std::atan2(-m[0][2], m[0][0]);
    // Roll is what remains once pitch and yaw are undone, so any rounding in yaw is taken up
    // here and the angles always give the rotation back.
    const Quat rest = glm::inverse(glm::angleAxis(y, Vec3(0, 1, 0)) * glm::angleAxis(x, Vec3(1, 0, 0))) * q;
    const float z = 2.0f * std::atan2(rest.z, rest.w);
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace math
