/*
 * Runs the charge from a plan made once on entry. Enter fixes the end point and heading;
 * LogicUpdate then speeds up, moves and measures the distance left, while PhysicsUpdate probes
 * ahead for obstacles. Transition only reads the results of those two. Exit takes back the layer,
 * avoidance, effect and charge flag that Enter set.
 */
#include "enemies/states/AlphaRamState.h"

#include <glm/geometric.hpp>

#include "core/GameConstants.h"
#include "core/TransformExtensions.h"
#include "enemies/AlphaRoach.h"
#include "enemies/states/AlphaCombatGroup.h"
#include "enemies/states/StateGroup.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(AlphaRamState)

void AlphaRamState::Reflect(engine::Reflector<AlphaRamState>& r) {
    r.Field(HB_FIELD(_ramMaxSpeed))
        .Field(HB_FIELD(_ramAcceleration))
        .Field(HB_FIELD(_minDistance))
        .Field(HB_FIELD(_checkObstacleOffset))
        .Field(HB_FIELD(_ramSpeedMiltiplyer));
}

void AlphaRamState::Enter() {
    auto* alpha = EntityAs<AlphaRoach>();
    const engine::Vector3 position = alpha->transform().position();
    _timer = MyTimer(MaxRamTime, 0, true);
    EntityBehaviour* target = alpha->Target();
    // Without a target the offset is zero, which a positive minimum distance turns into a charge
    // straight ahead.
    _targetPosition = target ? target->transform().position() : position;
    alpha->RamDirection = _targetPosition - position;
    alpha->RamDirection.y = 0;
    // With the minimum of 3 and a target 1 unit away along x, the heading is (1, 0, 0) and the end
    // point lies 3 units away, 2 beyond the target.
    if (glm::length(alpha->RamDirection) < _minDistance) {
        // A charge always covers the minimum; with no direction at all, straight ahead.
        engine::Vector3 along = engine::Mathf::Normalized(alpha->RamDirection);
        if (along == engine::Vector3(0)) along = alpha->transform().forward();
        // Forward may tilt; flattening alone would shorten it and put the end point nearer than
        // the minimum, so it is normalised again.
        along.y = 0;
        along = engine::Mathf::Normalized(along);
        _targetPosition = position + along * _minDistance;
        alpha->RamDirection = along;
    }
    alpha->RamDirection = engine::Mathf::Normalized(alpha->RamDirection);
    // Both points share the alpha's height, so a height difference cannot keep it from arriving.
    // Set already here, so that a Transition before the first update does not judge by an old
    // distance.
    _distanceToTarget =
        glm::length(engine::Vector3(_targetPosition.x, position.y, _targetPosition.z) - position);
    _hitObstacle = false;
    _speed = 0;
    _curveTime = 0;
    alpha->IsRamAttack = true;
    alpha->ForgetPushed();
    alpha->EnableAvoiding = false;
    alpha->gameObject().SetLayer(GameConstants::IgnoreEntityLayerIndex);
    alpha->SetActiveMovementFX(true);
}

void AlphaRamState::LogicUpdate() {
    auto* alpha = EntityAs<AlphaRoach>();
    const float dt = engine::Time::deltaTime();
    _timer.Tick(dt);
    const engine::Vector3 from = alpha->transform().position();
    const engine::Vector3 p(_targetPosition.x, from.y, _targetPosition.z);
    _distanceToTarget = glm::length(p - from);
    // By default the curve time gains 2 per second and is full after half a second. At 0.25
    // seconds it is 0.5, the linear curve gives 0.6, and the speed is 0.6 * 12 = 7.2 units per
    // second.
    _curveTime = engine::Mathf::MoveTowards(_curveTime, 1, _ramAcceleration * dt);
    _speed = _ramSpeedMiltiplyer.Evaluate(_curveTime) * _ramMaxSpeed;
    // Moving stops at 0.1, inside the 0.2 that counts as arrival, so the alpha does not halt just
    // short of it.
    if (_distanceToTarget > 0.1f) {
        alpha->MoveToPoint(p, _speed);
        // The charge keeps its heading, so the probe ahead looks where it runs.
        TransformExtensions::LookInDirection(alpha->transform(), alpha->RamDirection,
                                             alpha->RotationSpeed() * dt);
    }
    // On its own layer the capsule passes through humans: whom it swept past is found here.
    alpha->PushHumansAlong(from, alpha->transform().position());
}

void AlphaRamState::PhysicsUpdate() {
    auto* alpha = EntityAs<AlphaRoach>();
    engine::RaycastHit hit;
    // A hit is only ever set here and cleared in Enter, so it lasts until Transition runs even if
    // a later physics step finds the way free.
    if (engine::Physics::SphereCast(alpha->transform().position() + _checkObstacleOffset,
                                    ProbeRadius, alpha->transform().forward(), hit,
                                    alpha->CheckObstacleDistance(), alpha->RamObstacleMask()))
        _hitObstacle = true;
}

void AlphaRamState::Transition() {
    // Tested before arrival: an obstacle met within arrival distance still ends in the stun, not
    // in the area attack.
    if (_hitObstacle || _timer.Finished())
        Group()->ChangeState(AlphaCombatGroup::ObstacleHitState);
    else if (_distanceToTarget <= ArrivalDistance)
        Group()->ChangeState(AlphaCombatGroup::RamAttackState);
}

void AlphaRamState::Exit() {
    auto* alpha = EntityAs<AlphaRoach>();
    alpha->SetActiveMovementFX(false);
    // A charge cut short by death leaves the body on the dead layer.
    if (!alpha->IsDead()) alpha->gameObject().SetLayer(GameConstants::EnemyLayerIndex);
    alpha->EnableAvoiding = true;
    alpha->IsRamAttack = false;
}

}  // namespace game::AI
