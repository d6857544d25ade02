/*
 * Decides when a fighting roach leaves its group, testing for a lost target before any distance is
 * measured.
 */
#include "enemies/states/RoachCombatGroup.h"

#include "enemies/RoachBehaviour.h"
#include "enemies/states/RoachNonCombatGroup.h"
#include "enemies/states/RoachRetreatingGroup.h"
#include "enemies/states/StateMachine.h"

namespace game::AI {

RoachBehaviour* RoachCombatGroup::Roach() const {
    return EntityAs<RoachBehaviour>();
}

bool RoachCombatGroup::CheckConditions() {
    RoachBehaviour* roach = Roach();
    if (!roach->TargetExist()) {
        _stateMachine->ChangeState(roach->NonCombatGroup()->StartState());
        return true;
    }
    // With a safe radius of 6 it backs off nearer than 3, but once the bite is allowed it stays,
    // however close.
    if (roach->DistanceToTarget() < roach->SafeRadius() * 0.5f &&
        !roach->AttackWatch().Check(roach->AttackRate())) {
        _stateMachine->ChangeState(roach->RetreatingGroup()->StartState());
        return true;
    }
    return false;
}

}  // namespace game::AI
