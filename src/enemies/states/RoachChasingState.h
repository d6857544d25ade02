#pragma once
// A roach running at its target along the navigation path, rescanning now and then; in reach
// with its bite allowed it bites.
#include "core/MyTimer.h"
#include "enemies/states/InterruptedState.h"
#include "platform/data/Reflection.h"

namespace game {
class RoachBehaviour;
}

namespace game::AI {

class RoachChasingState : public InterruptedState {
public:
    HB_REFLECT_STRUCT(RoachChasingState)

    std::string_view Name() const override { return "RoachChasing"; }
    void Enter() override;
    void LogicUpdate() override;
    void Transition() override;

protected:
    RoachBehaviour* Roach() const;
    // Rescans when the update timer has run out; false when the roach has no live target
    // (the group check has run then).
    bool KeepTarget();
    // Follows the path at speed unless within the stop range, and faces the way it moves.
    void Chase(float speed);

    float _chasingSpeed = 2.25f;     // units per second
    float _updateTargetTime = 1.5f;  // seconds between rescans
    float _stopRange = 0.5f;         // units; nearer than this it stops running
    MyTimer _updateTargetTimer;
};

}  // namespace game::AI
