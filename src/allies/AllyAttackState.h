#pragma once
// One attack: the animation and the delayed damage start on entry; the ally keeps facing its
// target until the attack time is over, with no group check meanwhile.
#include "core/MyTimer.h"
#include "enemies/states/State.h"
#include "platform/data/Reflection.h"

namespace game {
class BaseAllyBehaviour;
}

namespace game::AI {

class AllyAttackState : public State {
public:
    HB_REFLECT_STRUCT(AllyAttackState)
    static constexpr float TurnSpeed = 250;  // degrees per second

    std::string_view Name() const override { return "AttackState"; }
    BaseAllyBehaviour* Ally() const;
    void Enter() override;
    void LogicUpdate() override;
    void Transition() override;
    void Exit() override;

    float _attackTime = 1;  // seconds

private:
    MyTimer _attackTimer;
};

}  // namespace game::AI
