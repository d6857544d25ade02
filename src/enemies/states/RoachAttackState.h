#pragma once
// A roach biting: the bite lands after its damage delay, and the roach stands turning slowly
// towards its target for the attack time, not avoiding others, before it chases again.
#include "core/MyTimer.h"
#include "enemies/states/State.h"
#include "platform/data/Reflection.h"

namespace game {
class RoachBehaviour;
}

namespace game::AI {

class RoachAttackState : public State {
public:
    HB_REFLECT_STRUCT(RoachAttackState)

    std::string_view Name() const override { return "RoachAttack"; }
    void Enter() override;
    void LogicUpdate() override;
    void Transition() override;
    void Exit() override;

protected:
    RoachBehaviour* Roach() const;

    float _applyDamageDeley = 0.5f;  // seconds from the bite's start to its damage
    float _attackTime = 0.5f;        // seconds
    MyTimer _attackTimer;
};

}  // namespace game::AI
