#pragma once
// The allies' non-combat states: stand, back off, walk back. The ally leaves for the combat group
// with a target, within the leash, once it has come back to the player; every scan period it
// rescans and drops a target beyond its search radius.
#include "enemies/states/StateGroup.h"

namespace game {
class BaseAllyBehaviour;
}

namespace game::AI {

class AllyNonCombatGroup : public StateGroup {
public:
    static constexpr const char* IdleState = "IdleState";
    static constexpr const char* RetreatPlayerState = "RetreatPlayerState";
    static constexpr const char* MoveToCheckPointState = "MoveToCheckPointState";
    static constexpr const char* MoveToPlayerState = "MoveToPlayerState";

    BaseAllyBehaviour* Ally() const;
    bool CheckConditions() override;
};

}  // namespace game::AI
