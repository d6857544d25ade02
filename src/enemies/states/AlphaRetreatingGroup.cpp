#include "enemies/states/AlphaRetreatingGroup.h"

#include "enemies/AlphaRoach.h"
#include "enemies/states/RoachCombatGroup.h"
#include "enemies/states/RoachNonCombatGroup.h"
#include "enemies/states/StateMachine.h"

namespace game::AI {

AlphaRoach* AlphaRetreatingGroup::Alpha() const {
    return EntityAs<AlphaRoach>();
}

bool AlphaRetreatingGroup::CheckConditions() {
    AlphaRoach* alpha = Alpha();
    if (!alpha->TargetExist()) {
        _stateMachine->ChangeState(alpha->NonCombatGroup()->StartState());
        return true;
    }
    // An allowed charge calls it back only when the chase could start one: against a near
    // target the chase would hand straight back here, flipping the two states every frame.
    const float distance = alpha->DistanceToTarget();
    const bool chargeWanted =
        alpha->RamWatch.Check(alpha->RamRate()) && distance > alpha->DistanceToRam();
    if (distance > alpha->SafeRadius() || alpha->AttackWatch().Check(alpha->AttackRate()) ||
        chargeWanted) {
        _stateMachine->ChangeState(alpha->CombatGroup()->StartState());
        return true;
    }
    return false;
}

}  // namespace game::AI
