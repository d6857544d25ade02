/*
 * Converts between angles in degrees, directions and quaternions on top of glm.
 */
#pragma once
// Placeholder until the math helpers land.
#include <glm/gtc/quaternion.hpp>
#include "platform/Vector.h"
namespace engine::Mathf {
// The product applies z first, then x, then y; swapping factors changes the result.
inline Quaternion Euler(float x, float y, float z) {
    return glm::angleAxis(glm::radians(y), Vector3(0, 1, 0)) *
           glm::angleAxis(glm::radians(x), Vector3(1, 0, 0)) *
           glm::angleAxis(glm::radians(z), Vector3(0, 0, 1));
}
inline Vector3 EulerAngles(const Quaternion& q) { return glm::degrees(glm::eulerAngles(q)); }
inline Quaternion LookRotation(Vector3 f, Vector3 up = Vector3(0, 1, 0)) {
    // A vector this short has no usable direction to normalize, so the result is no rotation.
    if (glm::dot(f, f) < 1e-12f) return Quaternion(1, 0, 0, 0);
    return glm::quatLookAtLH(glm::normalize(f), up);
}
}  // namespace engine::Mathf
