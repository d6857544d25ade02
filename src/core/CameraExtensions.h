#pragma once
// Viewport points whose depth is the camera's normalised depth (-1 at the near clip plane,
// +1 at the far one, as in clip space) instead of the distance along the view axis.
#include "platform/math/Vector.h"

namespace engine {
class CameraProjection;
}

namespace game::CameraExtensions {

// Viewport x and y, and the point's normalised depth. A point in the camera's own plane has
// an infinite perspective depth.
engine::Vector3 WorldToNormalizedViewportPoint(const engine::CameraProjection& camera,
                                               const engine::Vector3& point);
// The world point at viewport x and y and normalised depth z.
engine::Vector3 NormalizedViewportToWorldPoint(const engine::CameraProjection& camera,
                                               const engine::Vector3& point);

}  // namespace game::CameraExtensions
