#pragma once
// The teen roach's attack is its end: it starts the explosion and stays here, avoiding no one,
// until the explosion kills it.
#include "enemies/states/State.h"
#include "platform/data/Reflection.h"

namespace game::AI {

class TeenRoachAttackState : public State {
public:
    HB_REFLECT_STRUCT(TeenRoachAttackState)

    std::string_view Name() const override { return "RoachAttack"; }
    void Enter() override;

protected:
    float _applyDamageDeley = 0.5f;  // seconds from the start to the explosion
};

}  // namespace game::AI
