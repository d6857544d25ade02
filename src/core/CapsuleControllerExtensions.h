#pragma once
// Stepping a capsule controller towards a point. The step length is the amount for this one
// call: callers pass a per-second speed multiplied by the frame delta.
#include "platform/math/Vector.h"

namespace engine {
class CharacterController;
}

namespace game::CapsuleControllerExtensions {

// One step towards `to`, never past it (the last step lands on the point). The move collides
// and slides, so the real displacement may be shorter.
void MoveToPoint(engine::CharacterController& controller, const engine::Vector3& from,
                 const engine::Vector3& to, float speed);
// One full step towards `to` (it may overshoot), unless the points are within 0.1.
void MoveTowardsTarget(engine::CharacterController& controller, const engine::Vector3& from,
                       const engine::Vector3& to, float speed);

}  // namespace game::CapsuleControllerExtensions
