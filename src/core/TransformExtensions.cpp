/*
 * Both functions build the wanted look rotation and let RotateTowards limit how far this one call
 * turns towards it.
 */
#include "core/TransformExtensions.h"

#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"

namespace game::TransformExtensions {

using engine::Mathf::LookRotation;
using engine::Mathf::RotateTowards;

void LookToTarget(engine::Transform& transform, const engine::Vector3& target,
                  float rotationSpeed) {
    engine::Vector3 d = engine::Mathf::Normalized(target - transform.position());
    // Dropping the height keeps the turn level. A direction of (0.6, 0.8, 0) becomes (0.6, 0, 0),
    // so the flat vector may be shorter than one.
    engine::Vector3 flat(d.x, 0, d.z);
    transform.SetRotation(RotateTowards(transform.rotation(), LookRotation(flat), rotationSpeed));
}

void LookInDirection(engine::Transform& transform, const engine::Vector3& direction,
                     float rotationSpeed) {
    if (engine::ApproximatelyEqual(direction, engine::Vectors::zero)) return;
    transform.SetRotation(
        RotateTowards(transform.rotation(), LookRotation(direction), rotationSpeed));
}

}  // namespace game::TransformExtensions
