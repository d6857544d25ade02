#pragma once
// The teen roach's chase: like any roach's, with a sprint once it is near its target.
#include "enemies/states/RoachChasingState.h"

namespace game::AI {

class TeenRoachChasingState : public RoachChasingState {
public:
    HB_REFLECT_STRUCT(TeenRoachChasingState)

    void LogicUpdate() override;

protected:
    float _boostedSpeed = 4.5f;  // units per second
    float _rangeToBoost = 5;     // units; nearer than this it sprints
};

}  // namespace game::AI
