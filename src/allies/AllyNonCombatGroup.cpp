/*
 * Decides whether an ally outside combat may start fighting. A due rescan comes first, then the
 * distance test, then the switch to the combat group, so a target that has just been dropped
 * cannot start a fight.
 */
#include "allies/AllyNonCombatGroup.h"

#include "allies/AllyCombatGroup.h"
#include "allies/BaseAllyBehaviour.h"
#include "core/Vector3Extension.h"
#include "enemies/states/StateMachine.h"

#include <glm/geometric.hpp>

namespace game::AI {

BaseAllyBehaviour* AllyNonCombatGroup::Ally() const {
    return EntityAs<BaseAllyBehaviour>();
}

bool AllyNonCombatGroup::CheckConditions() {
    BaseAllyBehaviour* ally = Ally();
    if (ally->ScanWatch().Check(ally->ScanRate())) {
        ally->ScanWatch().Reset();
        ally->UpdateTarget();
    }
    if (ally->TargetExist()) {
        engine::Vector3 offset =
            Vector3Extension::ExcludeY(ally->Target()->transform().position()) -
            Vector3Extension::ExcludeY(ally->transform().position());
        // Tested on every call, not only after a rescan, so a target that walks out of the radius
        // is dropped between scans.
        if (glm::length(offset) > ally->GetChasingRadius()) ally->ResetTarget();
    }
    if (!ally->RequireReturning() && ally->ReturnedToPlayer && ally->TargetExist()) {
        _stateMachine->ChangeState(ally->CombatGroup()->StartState());
        return true;
    }
    return false;
}

}  // namespace game::AI
