/*
 * Moves a character controller by one step along the line between two points, either capped at the
 * target or at full length.
 */
#include "core/CapsuleControllerExtensions.h"

#include <glm/geometric.hpp>

#include "platform/physics/CharacterController.h"

namespace game::CapsuleControllerExtensions {

void MoveToPoint(engine::CharacterController& controller, const engine::Vector3& from,
                 const engine::Vector3& to, float speed) {
    // Also keeps normalize away from a zero-length vector.
    if (engine::ApproximatelyEqual(to, from)) return;
    engine::Vector3 delta = to - from;
    engine::Vector3 step = glm::normalize(delta) * speed;
    // Compares squared lengths: with 3 units left, a step of 2 is taken whole (4 < 9), but a step
    // of 5 becomes the remaining 3.
    if (glm::dot(step, step) < glm::dot(delta, delta))
        controller.Move(step);
    else
        controller.Move(delta);
}

void MoveTowardsTarget(engine::CharacterController& controller, const engine::Vector3& from,
                       const engine::Vector3& to, float speed) {
    engine::Vector3 delta = to - from;
    if (glm::length(delta) > 0.1f) controller.Move(glm::normalize(delta) * speed);
}

}  // namespace game::CapsuleControllerExtensions
