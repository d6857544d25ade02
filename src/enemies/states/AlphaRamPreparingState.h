#pragma once
// The alpha's roar before a charge: it turns on the player, standing, avoiding no one.
#include "core/MyTimer.h"
#include "enemies/states/State.h"
#include "platform/data/Reflection.h"

namespace game::AI {

class AlphaRamPreparingState : public State {
public:
    HB_REFLECT_STRUCT(AlphaRamPreparingState)

    std::string_view Name() const override { return "RamPreparing"; }
    void Enter() override;
    void LogicUpdate() override;
    void Transition() override;
    void Exit() override;

protected:
    float _preparingTime = 1;  // seconds
    MyTimer _preparingTimer;
};

}  // namespace game::AI
