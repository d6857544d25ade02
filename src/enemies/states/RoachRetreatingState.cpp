/*
 * Backs a roach away from its target until a random time runs out. Enter draws the time,
 * LogicUpdate turns and moves the roach, and Transition goes on to circling once the timer has
 * finished. Exit clears the recorded speed and direction, so the next state does not start with
 * them.
 */
#include "enemies/states/RoachRetreatingState.h"

#include "core/TransformExtensions.h"
#include "core/Vector3Extension.h"
#include "enemies/RoachBehaviour.h"
#include "enemies/states/RoachRetreatingGroup.h"
#include "enemies/states/StateGroup.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(RoachRetreatingState)

void RoachRetreatingState::Reflect(engine::Reflector<RoachRetreatingState>& r) {
    r.Field(HB_FIELD(_retreatingTime))
        .Field(HB_FIELD(_retreatingSpeed))
        .Field(HB_FIELD(_retreatingRadius));
}

RoachBehaviour* RoachRetreatingState::Roach() const {
    return EntityAs<RoachBehaviour>();
}

void RoachRetreatingState::Enter() {
    _retretingTimer = MyTimer(engine::Random::Range(_retreatingTime.x, _retreatingTime.y), 0, true);
}

void RoachRetreatingState::LogicUpdate() {
    RoachBehaviour* roach = Roach();
    const float dt = engine::Time::deltaTime();
    _retretingTimer.Tick(dt);
    if (!roach->TargetExist()) {
        // The group picks the next state; there is no position left to face or back away from.
        Group()->CheckConditions();
        return;
    }
    engine::Vector3 flat = Vector3Extension::ExcludeY(roach->Target()->transform().position() -
                                                      roach->transform().position());
    engine::Vector3 dir = engine::Mathf::Normalized(flat);
    TransformExtensions::LookInDirection(roach->transform(), dir, roach->RotationSpeed() * dt);
    _distanceToTarget = glm::length(flat);
    // With the default radius of 4, a roach 3 units away backs off, while at 4 or more it only
    // turns.
    if (_distanceToTarget < _retreatingRadius) GoBack(-dir, _retreatingSpeed);
}

void RoachRetreatingState::GoBack(const engine::Vector3& direction, float speed) {
    Roach()->MoveInDirection(direction, speed);
}

void RoachRetreatingState::Transition() {
    InterruptedState::Transition();
    // Ignored if the base transition has already changed state in this phase.
    if (_retretingTimer.Finished()) Group()->ChangeState(RoachRetreatingGroup::CirclingState);
}

void RoachRetreatingState::Exit() {
    Roach()->ResetMovementParam();
}

}  // namespace game::AI
