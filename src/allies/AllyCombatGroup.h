#pragma once
// The allies' combat states: chase and attack. The ally stays while it has a target within the
// leash and has come back to the player; otherwise it hands over to the non-combat group. It
// rescans every scan period.
#include "enemies/states/StateGroup.h"

namespace game {
class BaseAllyBehaviour;
}

namespace game::AI {

class AllyCombatGroup : public StateGroup {
public:
    static constexpr const char* ChasingState = "ChasingState";
    static constexpr const char* AttackState = "AttackState";

    BaseAllyBehaviour* Ally() const;
    bool CheckConditions() override;
};

}  // namespace game::AI
