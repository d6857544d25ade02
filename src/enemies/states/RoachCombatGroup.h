#pragma once
// A roach fighting: it leaves for the non-combat group when it has lost its target, and backs
// off (the retreating group) when it is closer than half its safe radius while its next bite
// is not yet allowed.
#include "enemies/states/StateGroup.h"

namespace game {
class RoachBehaviour;
}

namespace game::AI {

class RoachCombatGroup : public StateGroup {
public:
    static constexpr const char* ChasingState = "RoachChasing";
    static constexpr const char* AttackState = "RoachAttack";
    bool CheckConditions() override;

protected:
    RoachBehaviour* Roach() const;
};

}  // namespace game::AI
