/*
 * Decides when a roach leaves its retreating states, asking the machine for the start state of the
 * group that takes over.
 */
#include "enemies/states/RoachRetreatingGroup.h"

#include "enemies/RoachBehaviour.h"
#include "enemies/states/RoachCombatGroup.h"
#include "enemies/states/RoachNonCombatGroup.h"
#include "enemies/states/StateMachine.h"

namespace game::AI {

RoachBehaviour* RoachRetreatingGroup::Roach() const {
    return EntityAs<RoachBehaviour>();
}

bool RoachRetreatingGroup::CheckConditions() {
    RoachBehaviour* roach = Roach();
    // Tested first, so a lost target wins over distance and bite timing.
    if (!roach->TargetExist()) {
        _stateMachine->ChangeState(roach->NonCombatGroup()->StartState());
        return true;
    }
    if (roach->DistanceToTarget() > roach->SafeRadius() ||
        roach->AttackWatch().Check(roach->AttackRate())) {
        _stateMachine->ChangeState(roach->CombatGroup()->StartState());
        return true;
    }
    return false;
}

}  // namespace game::AI
