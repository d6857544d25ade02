/*
 * Runs one bite. Enter hands the damage delay to the roach and starts a separate timer that only
 * measures how long the state lasts; when it ends, Transition goes back to chasing.
 */
#include "enemies/states/RoachAttackState.h"

#include "core/TransformExtensions.h"
#include "enemies/RoachBehaviour.h"
#include "enemies/states/RoachCombatGroup.h"
#include "enemies/states/StateGroup.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(RoachAttackState)

void RoachAttackState::Reflect(engine::Reflector<RoachAttackState>& r) {
    r.Field(HB_FIELD(_applyDamageDeley)).Field(HB_FIELD(_attackTime));
}

RoachBehaviour* RoachAttackState::Roach() const {
    return EntityAs<RoachBehaviour>();
}

void RoachAttackState::Enter() {
    RoachBehaviour* roach = Roach();
    roach->StartAttack(_applyDamageDeley);
    roach->EnableAvoiding = false;
    _attackTimer = MyTimer(_attackTime, 0, true);
}

void RoachAttackState::LogicUpdate() {
    RoachBehaviour* roach = Roach();
    // The target can be lost in the middle of a bite. The group then decides where to go, and the
    // return keeps the code below from using a target that is gone.
    if (!roach->TargetExist()) {
        Group()->CheckConditions();
        return;
    }
    const float dt = engine::Time::deltaTime();
    _attackTimer.Tick(dt);
    // Turns at a quarter of the roach's normal rotation speed.
    TransformExtensions::LookToTarget(roach->transform(), roach->Target()->transform().position(),
                                      roach->RotationSpeed() * dt * 0.25f);
}

void RoachAttackState::Transition() {
    if (_attackTimer.Finished()) Group()->ChangeState(RoachCombatGroup::ChasingState);
}

void RoachAttackState::Exit() {
    Roach()->EnableAvoiding = true;
}

}  // namespace game::AI
