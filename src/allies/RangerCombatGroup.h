#pragma once
// The ranger's combat states: it starts a fight standing and facing its target. Its conditions
// are those of every ally's combat group.
#include "allies/AllyCombatGroup.h"

namespace game::AI {

class RangerCombatGroup : public AllyCombatGroup {
public:
    static constexpr const char* StandingState = "CombatStandingState";
};

}  // namespace game::AI
