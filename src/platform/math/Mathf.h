#pragma once
// Scalar, vector and rotation helpers in the terms the gameplay code is written in.
//
// Conventions (the same everywhere in the engine):
// - World space is left-handed: x right, y up, z forward. A rotation's "forward" is rotation * +z.
// - Angles are in degrees unless a name says otherwise.
// - Positive rotation about an axis follows the left-hand rule: positive yaw about +y turns
//   +z towards +x, positive pitch about +x turns +z towards -y (looks down), positive roll
//   about +z turns +x towards +y.
// - Euler angles apply z (roll) first, then x (pitch), then y (yaw): q = qy * qx * qz.
#include <limits>

#include "platform/math/Vector.h"

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// ---- Scalars ----

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
// Interpolates with t clamped to 0..1.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Steps current towards target by at most maxDelta and never past it. A negative maxDelta
// moves away from the target.
float MoveTowards(float current, float target, float maxDelta);
// t wrapped into 0..length (length > 0).
float Repeat(float t, float length);
// The shortest signed turn from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// MoveTowards for angles: takes the short way round and lands exactly on target when within
// maxDelta. The result is not wrapped into 0..360.
float MoveTowardsAngle(float current, float target, float maxDelta);
// Equal within a relative tolerance of one millionth (and a few of the smallest floats near 0).
bool Approximately(float a, float b);
// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Values beyond the int range saturate; NaN gives 0.
int RoundHalfToEven(float value);
// A critically damped spring towards target (the usual game-engine approximation of
// exp(-omega * dt) with omega = 2 / smoothTime). velocity is the caller's state between calls.
// Never overshoots target; maxSpeed caps the speed of approach. A deltaTime <= 0 changes
// nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);

// ---- Vectors ----

// Steps current towards target by at most maxDistanceDelta and never past it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
// The unsigned angle between two directions, 0..180; 0 when either is (nearly) zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle(from, to) > 90, always the same answer; the arctangent is taken only where the angle
// is too near a right angle for the dot product's sign to settle it past rounding.
bool AngleExceedsRight(const Vector3& from, const Vector3& to);
// Angle(from, to) with the sign of the turn about axis (left-hand rule): SignedAngle(forward,
// right, up) is +90.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// The vector shortened to maxLength when it is longer.
Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
// The unit vector along v; a (nearly) zero vector stays zero.
Vector3 Normalized(const Vector3& v);

// ---- Rotations ----

// The rotation whose local +z is forward and whose local +y is as close to up as possible.
// A zero forward gives the identity; a forward parallel to up gives the shortest turn from +z.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vectors::up);
// The angle of the turn from a to b, 0..180.
float Angle(const Quaternion& a, const Quaternion& b);
// Turns from towards to by at most maxDegrees, the short way, landing exactly on to when it
// is within reach. A negative maxDegrees does not turn.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
// The rotation for Euler angles in degrees: roll z, then pitch x, then yaw y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}
// Euler angles of q, each in 0..360. Where pitch is +-90 degrees the roll is folded into the yaw
// and reported as 0.
Vector3 EulerAngles(const Quaternion& q);

}  // namespace engine::Mathf
