#pragma once
// A roach backing away from its target while facing it, for a random time, before it starts
// circling.
#include "core/MyTimer.h"
#include "enemies/states/InterruptedState.h"
#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"

namespace game {
class RoachBehaviour;
}

namespace game::AI {

class RoachRetreatingState : public InterruptedState {
public:
    HB_REFLECT_STRUCT(RoachRetreatingState)

    std::string_view Name() const override { return "RoachRetreating"; }
    void Enter() override;
    void LogicUpdate() override;
    void Transition() override;
    void Exit() override;
    virtual void GoBack(const engine::Vector3& direction, float speed);

protected:
    RoachBehaviour* Roach() const;

    engine::Vector2 _retreatingTime{1, 2};  // seconds, least and most
    float _retreatingSpeed = 3;             // units per second
    float _retreatingRadius = 4;            // units; farther than this it stops backing
    MyTimer _retretingTimer;
    float _distanceToTarget = 0;
};

}  // namespace game::AI
