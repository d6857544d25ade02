/*
 * Holds the alpha for _shockTime seconds and then returns it to the chase: Enter starts the timer,
 * LogicUpdate runs it and Transition waits for its end.
 */
#include "enemies/states/AlphaObstacleHitState.h"

#include "enemies/AlphaRoach.h"
#include "enemies/states/RoachCombatGroup.h"
#include "enemies/states/StateGroup.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(AlphaObstacleHitState)

void AlphaObstacleHitState::Reflect(engine::Reflector<AlphaObstacleHitState>& r) {
    r.Field(HB_FIELD(_shockTime));
}

void AlphaObstacleHitState::Enter() {
    auto* alpha = EntityAs<AlphaRoach>();
    if (engine::Animator* a = alpha->Animator()) a->SetTrigger(AlphaRoach::RamAttackParam());
    // Made anew on each entry, as the state object is reused and the old timer would already be
    // finished.
    _shockTimer = MyTimer(_shockTime, 0, true);
    // Off for the length of the state; Exit switches it on again.
    alpha->EnableAvoiding = false;
    alpha->PlayObstacleHitFX();
}

void AlphaObstacleHitState::LogicUpdate() {
    _shockTimer.Tick(engine::Time::deltaTime());
}

void AlphaObstacleHitState::Transition() {
    if (_shockTimer.Finished()) Group()->ChangeState(RoachCombatGroup::ChasingState);
}

void AlphaObstacleHitState::Exit() {
    EntityAs<AlphaRoach>()->EnableAvoiding = true;
}

}  // namespace game::AI
