#pragma once
// Backing away from a player that came too close, facing it, for a drawn time.
#include "core/MyTimer.h"
#include "enemies/states/InterruptedState.h"
#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"

namespace game {
class BaseAllyBehaviour;
}

namespace game::AI {

class AllyRetreatPlayerState : public InterruptedState {
public:
    HB_REFLECT_STRUCT(AllyRetreatPlayerState)
    std::string_view Name() const override { return "RetreatPlayerState"; }
    BaseAllyBehaviour* Ally() const;
    void Enter() override;
    void LogicUpdate() override;
    void Transition() override;
    void Exit() override;
    float DrawnTime() const { return _time; }

    engine::Vector2 _retreatTime{0.5f, 1};  // least and greatest seconds
    float _retreatingSpeed = 2;             // units per second
    float _rotationSpeed = 250;             // degrees per second

private:
    MyTimer _retreatingTimer;
    float _time = 0;  // seconds
};

}  // namespace game::AI
