/*
 * Scans for a target at intervals and starts the fight when there is one.
 */
#include "enemies/states/RoachNonCombatGroup.h"

#include "enemies/RoachBehaviour.h"
#include "enemies/states/RoachCombatGroup.h"
#include "enemies/states/StateMachine.h"

namespace game::AI {

RoachBehaviour* RoachNonCombatGroup::_roach() const {
    return EntityAs<RoachBehaviour>();
}

bool RoachNonCombatGroup::CheckConditions() {
    RoachBehaviour* roach = _roach();
    if (roach->ScanWatch().Check(roach->ScanRate())) {
        roach->ScanWatch().Reset();
        roach->UpdateTarget();
    }
    // Tested on every call, not just after a scan, so a target set in between is taken up at once.
    if (!roach->TargetExist()) return false;
    _stateMachine->ChangeState(roach->CombatGroup()->StartState());
    return true;
}

}  // namespace game::AI
