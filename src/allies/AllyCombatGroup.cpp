/*
 * Decides whether an ally goes on fighting: a due rescan comes first, so the decision rests on the
 * newest target, and true is returned only after the machine has been switched to the non-combat
 * group's start state.
 */
#include "allies/AllyCombatGroup.h"

#include "allies/AllyNonCombatGroup.h"
#include "allies/BaseAllyBehaviour.h"
#include "enemies/states/StateMachine.h"

namespace game::AI {

BaseAllyBehaviour* AllyCombatGroup::Ally() const {
    return EntityAs<BaseAllyBehaviour>();
}

bool AllyCombatGroup::CheckConditions() {
    BaseAllyBehaviour* ally = Ally();
    if (ally->ScanWatch().Check(ally->ScanRate())) {
        ally->ScanWatch().Reset();
        ally->UpdateTarget();
    }
    if (ally->TargetExist() && !ally->RequireReturning() && ally->ReturnedToPlayer) return false;
    _stateMachine->ChangeState(ally->NonCombatGroup()->StartState());
    return true;
}

}  // namespace game::AI
