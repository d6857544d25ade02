/*
 * Brings an ally back to its formation point and holds it out of combat until it is close enough.
 * Enter clears ReturnedToPlayer, which both group checks read, and Transition sets it again near
 * the point. LogicUpdate picks the speed from the remaining distance and turns the ally along its
 * movement.
 */
#include "allies/AllyMoveToPlayerState.h"

#include <algorithm>

#include "allies/AllyNonCombatGroup.h"
#include "allies/BaseAllyBehaviour.h"
#include "core/TransformExtensions.h"
#include "core/Vector3Extension.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(AllyMoveToPlayerState)

void AllyMoveToPlayerState::Reflect(engine::Reflector<AllyMoveToPlayerState>& r) {
    r.Field(HB_FIELD(_stopRadius))
        .Field(HB_FIELD(_stopRadiusCombat))
        .Field(HB_FIELD(_followSpeed))
        .Field(HB_FIELD(_rotationSpeed));
}

BaseAllyBehaviour* AllyMoveToPlayerState::Ally() const {
    return EntityAs<BaseAllyBehaviour>();
}

float AllyMoveToPlayerState::PointDistance() const {
    engine::Transform* point = Ally()->PlayerPosition();
    // Without a formation point the distance is 0, which Transition takes as having arrived, so
    // the ally isn't held in this state.
    return point ? Ally()->DistanceTo(point->position()) : 0.0f;
}

// Slows down on approach, but never below 0.3 of the full speed. With the defaults, 5 units or
// more gives 4.5, 4 units gives 2.25, and 3 units or less gives 1.35.
float AllyMoveToPlayerState::FollowSpeed(float distance) const {
    float k = engine::Mathf::Clamp01(engine::Mathf::InverseLerp(_stopRadius, 5, distance));
    return _followSpeed * std::max(k, 0.3f);
}

void AllyMoveToPlayerState::Enter() {
    BaseAllyBehaviour* ally = Ally();
    ally->EnableAvoiding = true;
    ally->ReturnedToPlayer = false;
    ally->SetPathfindingTarget(ally->PlayerPosition());
}

void AllyMoveToPlayerState::LogicUpdate() {
    BaseAllyBehaviour* ally = Ally();
    engine::Transform* point = ally->PlayerPosition();
    if (!point) return;
    float d = PointDistance();
    float speed = FollowSpeed(d);
    // Close to the point the ally heads straight for it; from 3 units on it follows the path.
    if (d < 3)
        ally->MoveToPoint(point->position(), speed);
    else
        ally->PathfindingMove(speed);
    TransformExtensions::LookInDirection(ally->transform(),
                                         Vector3Extension::ExcludeY(ally->MoveDirection()),
                                         _rotationSpeed * engine::Time::deltaTime());
}

void AllyMoveToPlayerState::Transition() {
    BaseAllyBehaviour* ally = Ally();
    float d = PointDistance();
    if (d < _stopRadiusCombat) ally->ReturnedToPlayer = true;
    // On the way back neither the group nor the idle check runs.
    if (!ally->ReturnedToPlayer) return;
    // Must come after the flag is set, since the group's check lets the ally fight only when
    // ReturnedToPlayer is true.
    InterruptedState::Transition();
    if (d < _stopRadius) Group()->ChangeState(AllyNonCombatGroup::IdleState);
}

void AllyMoveToPlayerState::Exit() {
    Ally()->EnableAvoiding = false;
}

}  // namespace game::AI
