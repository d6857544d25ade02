#include "platform/math/Mathf.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::Mathf {

float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

bool Approximately(float a, float b) {
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                               std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

int RoundHalfToEven(float value) {
    if (std::isnan(value)) return 0;
    // In double both the floor and the fraction are exact for every float.
    double v = value;
    double whole = std::floor(v);
    double fraction = v - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(whole);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // With no time passing the overshoot guard below would divide zero by zero.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Passing the target, or leaving it once there with speed left over, would overshoot:
    // stop on it instead.
    float before = originalTarget - current, after = originalTarget - output;
    if (before == 0.0f || (before > 0.0f) != (after >= 0.0f)) {
        velocity = 0.0f;
        return originalTarget;
    }
    return output;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 toTarget = target - current;
    float squared = glm::dot(toTarget, toTarget);
    if (squared == 0.0f ||
        (maxDistanceDelta >= 0.0f && squared <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(squared) * maxDistanceDelta;
}

float Angle(const Vector3& from, const Vector3& to) {
    if (glm::dot(from, from) < 1e-15f || glm::dot(to, to) < 1e-15f) return 0.0f;
    // atan2 keeps its precision for nearly parallel vectors, where acos of the dot does not.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * Rad2Deg;
}

bool AngleExceedsRight(const Vector3& from, const Vector3& to) {
    const float ff = glm::dot(from, from), tt = glm::dot(to, to);
    if (ff < 1e-15f || tt < 1e-15f) return false;  // Angle gives 0
    // Angle's arctangent has the same dot as its cosine side: beyond a thousandth of the
    // lengths' product from zero, it lies more than 0.05 degrees from 90, far past rounding.
    const float dot = glm::dot(from, to);
    if (dot * dot > 1e-6f * ff * tt) return dot < 0;
    return Angle(from, to) > 90;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float angle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 ClampMagnitude(const Vector3& vector, float maxLength) {
    float squared = glm::dot(vector, vector);
    if (squared <= maxLength * maxLength) return vector;
    return vector / std::sqrt(squared) * maxLength;
}

Vector3 Normalized(const Vector3& v) {
    float length = glm::length(v);
    if (length <= 1e-5f) return Vectors::zero;
    return v / length;
}

namespace {

// The shortest turn taking +z onto the unit vector to.
Quaternion FromForward(const Vector3& to) {
    float d = to.z;
    if (d < -1.0f + 1e-6f) return glm::angleAxis(PI, Vectors::up);
    Vector3 axis = glm::cross(Vectors::forward, to);
    return glm::normalize(Quaternion(1.0f + d, axis.x, axis.y, axis.z));
}

}  // namespace

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float length = glm::length(forward);
    if (length <= 1e-6f) return IdentityRotation();
    Vector3 z = forward / length;
    Vector3 x = glm::cross(up, z);
    float xLength = glm::length(x);
    if (xLength <= 1e-6f) return FromForward(z);
    x /= xLength;
    Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    Quaternion delta = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    float sine = glm::length(Vector3(delta.x, delta.y, delta.z));
    return 2.0f * std::atan2(sine, std::fabs(delta.w)) * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    if (maxDegrees < 0.0f) return from;
    float angle = Angle(from, to);
    if (angle <= maxDegrees) return to;
    return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

Quaternion Euler(float x, float y, float z) {
    Quaternion qx = glm::angleAxis(x * Deg2Rad, Vectors::right);
    Quaternion qy = glm::angleAxis(y * Deg2Rad, Vectors::up);
    Quaternion qz = glm::angleAxis(z * Deg2Rad, Vectors::forward);
    return qy * qx * qz;
}

namespace {

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Vector3 EulerAngles(const Quaternion& q) {
    // For M = Ry * Rx * Rz: M12 = -sin x, M02 = sin y cos x, M22 = cos y cos x,
    // M10 = cos x sin z, M11 = cos x cos z. glm indexes [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
    float cosX = std::sqrt(m10 * m10 + m11 * m11);
    float x = std::atan2(-m12, cosX);
    float y, z;
    if (cosX > 1e-4f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

}  // namespace engine::Mathf
