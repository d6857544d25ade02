#pragma once
// A short rage on a new target: the roach stands roaring, avoiding no one, then chases (or
// idles, when the target is gone) and rescans. It belongs to no group.
#include "core/MyTimer.h"
#include "enemies/states/State.h"
#include "platform/data/Reflection.h"

namespace game {
class RoachBehaviour;
}

namespace game::AI {

class RoachRageState : public State {
public:
    HB_REFLECT_STRUCT(RoachRageState)

    std::string_view Name() const override { return "RoachRage"; }
    void Enter() override;
    void LogicUpdate() override;
    void Transition() override;
    void Exit() override;

protected:
    RoachBehaviour* Roach() const;

    float _rageTime = 1;  // seconds
    MyTimer _timer;
};

}  // namespace game::AI
