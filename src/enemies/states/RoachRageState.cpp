/*
 * Holds the roach for the rage time, then picks the next state by whether a target exists.
 */
#include "enemies/states/RoachRageState.h"

#include "enemies/RoachBehaviour.h"
#include "enemies/states/RoachCombatGroup.h"
#include "enemies/states/RoachNonCombatGroup.h"
#include "enemies/states/StateMachine.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(RoachRageState)

void RoachRageState::Reflect(engine::Reflector<RoachRageState>& r) {
    r.Field(HB_FIELD(_rageTime));
}

RoachBehaviour* RoachRageState::Roach() const {
    return EntityAs<RoachBehaviour>();
}

void RoachRageState::Enter() {
    RoachBehaviour* roach = Roach();
    _timer = MyTimer(_rageTime, 0, true);
    if (engine::Animator* a = roach->Animator()) a->SetTrigger("Rage");
    roach->EnableAvoiding = false;
}

void RoachRageState::LogicUpdate() {
    _timer.Tick(engine::Time::deltaTime());
}

void RoachRageState::Transition() {
    if (!_timer.Finished()) return;
    // The machine is asked directly, as there is no group to go through. The choice is made before
    // Exit rescans: a roach without a target goes to idle even if that rescan finds one, and the
    // idle state's group check then moves it on to combat.
    StateMachine()->ChangeState(Roach()->TargetExist() ? RoachCombatGroup::ChasingState
                                                       : RoachNonCombatGroup::IdleState);
}

void RoachRageState::Exit() {
    RoachBehaviour* roach = Roach();
    roach->EnableAvoiding = true;
    roach->UpdateTarget();
}

}  // namespace game::AI
