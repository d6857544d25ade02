/*
 * Moves a roach towards its target and decides when it bites. Each update passes through
 * KeepTarget first, and only a true result lets Chase run, since Chase measures the distance to
 * the target.
 */
#include "enemies/states/RoachChasingState.h"

#include "core/TransformExtensions.h"
#include "enemies/RoachBehaviour.h"
#include "enemies/states/RoachCombatGroup.h"
#include "enemies/states/StateGroup.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(RoachChasingState)

void RoachChasingState::Reflect(engine::Reflector<RoachChasingState>& r) {
    r.Field(HB_FIELD(_chasingSpeed)).Field(HB_FIELD(_updateTargetTime)).Field(HB_FIELD(_stopRange));
}

RoachBehaviour* RoachChasingState::Roach() const {
    return EntityAs<RoachBehaviour>();
}

void RoachChasingState::Enter() {
    _updateTargetTimer = MyTimer(_updateTargetTime, 0, true);
}

bool RoachChasingState::KeepTarget() {
    RoachBehaviour* roach = Roach();
    if (!roach->TargetExist()) {
        Group()->CheckConditions();
        return false;
    }
    _updateTargetTimer.Tick(engine::Time::deltaTime());
    if (_updateTargetTimer.Finished()) {
        _updateTargetTimer.Reset();
        roach->UpdateTarget();
    }
    return true;
}

void RoachChasingState::Chase(float speed) {
    RoachBehaviour* roach = Roach();
    // Only the move is skipped within the stop range; the turn below still runs.
    if (roach->DistanceToTarget() > _stopRange) roach->PathfindingMove(speed);
    TransformExtensions::LookInDirection(roach->transform(), roach->MoveDirection(),
                                         roach->RotationSpeed() * engine::Time::deltaTime());
}

void RoachChasingState::LogicUpdate() {
    if (!KeepTarget()) return;
    Chase(_chasingSpeed);
}

void RoachChasingState::Transition() {
    InterruptedState::Transition();
    RoachBehaviour* roach = Roach();
    // The group check above may have found the target lost, and execution continues here all the
    // same, so the target is tested before its distance is asked for.
    if (roach->Target() && roach->DistanceToTarget() < roach->AttackRadius() &&
        roach->AttackWatch().Check(roach->AttackRate())) {
        // Ignored when the group check has already changed state in this phase.
        Group()->ChangeState(RoachCombatGroup::AttackState);
        // Restarted as the bite begins, so the time spent biting already counts towards the wait
        // for the next one.
        roach->AttackWatch().Reset();
    }
}

}  // namespace game::AI
