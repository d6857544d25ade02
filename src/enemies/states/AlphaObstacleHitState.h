#pragma once
// The alpha stunned after its charge met an obstacle (or ran out of time): it stands, avoiding
// no one, for the shock time.
#include "core/MyTimer.h"
#include "enemies/states/State.h"
#include "platform/data/Reflection.h"

namespace game::AI {

class AlphaObstacleHitState : public State {
public:
    HB_REFLECT_STRUCT(AlphaObstacleHitState)

    std::string_view Name() const override { return "RamObstacleHit"; }
    void Enter() override;
    void LogicUpdate() override;
    void Transition() override;
    void Exit() override;

protected:
    float _shockTime = 2;  // seconds
    MyTimer _shockTimer;
};

}  // namespace game::AI
