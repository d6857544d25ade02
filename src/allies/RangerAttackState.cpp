/*
 * Starts one burst and leaves at the next transition. The damage runs on in the ally's coroutine
 * after this state has ended, and Exit restarts the attack watch that the other ranger states
 * check before they fire.
 */
#include "allies/RangerAttackState.h"

#include "allies/AllyNonCombatGroup.h"
#include "allies/BaseAllyBehaviour.h"
#include "allies/RangerCombatGroup.h"
#include "enemies/states/StateGroup.h"
#include "enemies/states/StateMachine.h"

namespace game::AI {

BaseAllyBehaviour* RangerAttackState::Ally() const {
    return EntityAs<BaseAllyBehaviour>();
}

void RangerAttackState::StopMoving() {
    Ally()->MoveInDirection(engine::Vectors::forward, 0);
}

void RangerAttackState::Enter() {
    BaseAllyBehaviour* ally = Ally();
    if (ally->TargetExist()) {
        StopMoving();
        ally->StartAttack();
    } else {
        // Entering was this phase's change, so only the group's rescan can take effect.
        Group()->CheckConditions();
    }
}

void RangerAttackState::Transition() {
    BaseAllyBehaviour* ally = Ally();
    // The walk back belongs to the non-combat group, so this change goes through the machine,
    // while standing is reached through the state's own group.
    if (ally->RequireReturning() || !ally->ReturnedToPlayer)
        StateMachine()->ChangeState(AllyNonCombatGroup::MoveToPlayerState);
    else
        Group()->ChangeState(RangerCombatGroup::StandingState);
}

void RangerAttackState::Exit() {
    BaseAllyBehaviour* ally = Ally();
    ally->AttackWatch().Reset();
    StopMoving();
    if (!ally->TargetExist()) {
        ally->UpdateTarget();
        ally->ScanWatch().Reset();
    }
}

}  // namespace game::AI
