#pragma once
// A roach out of combat: it stands and rescans for a human every scan period; once it has a
// live target the combat group takes over.
#include "enemies/states/StateGroup.h"

namespace game {
class RoachBehaviour;
}

namespace game::AI {

class RoachNonCombatGroup : public StateGroup {
public:
    static constexpr const char* IdleState = "RoachIdle";
    bool CheckConditions() override;

protected:
    RoachBehaviour* _roach() const;
};

}  // namespace game::AI
