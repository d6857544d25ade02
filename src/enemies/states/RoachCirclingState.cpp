/*
 * Moves a roach sideways around its target. Each update turns it towards the target, so its right
 * axis keeps pointing across the line between them and the repeated side steps add up to a circle.
 * Enter draws a speed and a side for the whole stay, and only the timed probe changes the side.
 */
#include "enemies/states/RoachCirclingState.h"

#include "core/TransformExtensions.h"
#include "core/Vector3Extension.h"
#include "enemies/RoachBehaviour.h"
#include "enemies/states/StateGroup.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(RoachCirclingState)

void RoachCirclingState::Reflect(engine::Reflector<RoachCirclingState>& r) {
    r.Field(HB_FIELD(_obstacles))
        .Field(HB_FIELD(_circlingSpeed))
        .Field(HB_FIELD(_circlingRange))
        .Field(HB_FIELD(_directionScanRate));
}

RoachBehaviour* RoachCirclingState::Roach() const {
    return EntityAs<RoachBehaviour>();
}

void RoachCirclingState::Enter() {
    _speed = engine::Random::Range(_circlingSpeed.x, _circlingSpeed.y);
    // Splitting the draw at zero gives both sides an equal share of the range and rules out 0,
    // which would stop the sideways move.
    _direction = engine::Random::Range(-1.0f, 1.0f) >= 0 ? 1 : -1;
    // Due at once: the first side probe runs in the first update.
    _scanTimer = MyTimer(_directionScanRate, _directionScanRate, true);
}

void RoachCirclingState::LogicUpdate() {
    RoachBehaviour* roach = Roach();
    if (!roach->TargetExist()) {
        Group()->CheckConditions();
        return;
    }
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = roach->transform();
    _scanTimer.Tick(dt);
    if (_scanTimer.Finished()) {
        _scanTimer.Reset();
        engine::RaycastHit hit;
        // The probe looks only to the side it is moving to. After a hit on the right, 1 becomes
        // -1; the left is not probed until the next scan.
        if (engine::Physics::SphereCast(t.position(), ProbeRadius,
                                        t.right() * static_cast<float>(_direction), hit,
                                        ProbeDistance, _obstacles))
            _direction = -_direction;
    }
    engine::Vector3 flat =
        Vector3Extension::ExcludeY(roach->Target()->transform().position() - t.position());
    engine::Vector3 dir = engine::Mathf::Normalized(flat);
    TransformExtensions::LookInDirection(t, dir, roach->RotationSpeed() * dt);
    // Distance over the ground: a target 3 units away and 3 units up counts as 3, inside the
    // default range of 4, though the straight line is about 4.2.
    float d = glm::length(flat);
    roach->MoveInDirection(t.right() * static_cast<float>(_direction), _speed);
    // At the speed the sideways move just set, which the slow-down multiplier scales again.
    if (d < _circlingRange) roach->MoveInDirection(-dir, roach->CurrentSpeed());
}

void RoachCirclingState::Exit() {
    Roach()->ResetMovementParam();
}

}  // namespace game::AI
