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
    if (alpha->DistanceToTarget() > alpha->SafeRadius() ||
        alpha->AttackWatch().Check(alpha->AttackRate()) ||
        alpha->RamWatch.Check(alpha->RamRate())) {
        _stateMachine->ChangeState(alpha->CombatGroup()->StartState());
        return true;
    }
    return false;
}

}  // namespace game::AI
