#pragma once
// One ranger burst, one transition phase long: it stops, starts the attack and goes straight
// back to standing, or to the walk back when beyond the leash or still on its way back.
#include "enemies/states/State.h"

namespace game {
class BaseAllyBehaviour;
}

namespace game::AI {

class RangerAttackState : public State {
public:
    std::string_view Name() const override { return "AttackState"; }
    BaseAllyBehaviour* Ally() const;
    void Enter() override;
    void Transition() override;
    void Exit() override;

private:
    void StopMoving();
};

}  // namespace game::AI
