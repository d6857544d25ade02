#pragma once
// Turning an object at a bounded angular speed. The angle is the amount for this one call:
// callers pass a per-second speed multiplied by the frame delta.
#include "platform/math/Vector.h"

namespace engine {
class Transform;
}

namespace game::TransformExtensions {

// Turns about the vertical towards the target by at most rotationSpeed degrees. A target
// straight above or below gives a zero flat direction, whose look rotation is the identity.
void LookToTarget(engine::Transform& transform, const engine::Vector3& target, float rotationSpeed);
// Turns towards the direction (all three components) by at most rotationSpeed degrees;
// a zero direction leaves the rotation as it is.
void LookInDirection(engine::Transform& transform, const engine::Vector3& direction,
                     float rotationSpeed);

}  // namespace game::TransformExtensions
