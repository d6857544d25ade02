#pragma once
// Walking back to the formation point. Leaving it clears ReturnedToPlayer; the ally may fight
// again only once it has come within _stopRadiusCombat of the point.
#include "enemies/states/InterruptedState.h"
#include "platform/data/Reflection.h"

namespace game {
class BaseAllyBehaviour;
}

namespace game::AI {

class AllyMoveToPlayerState : public InterruptedState {
public:
    HB_REFLECT_STRUCT(AllyMoveToPlayerState)
    std::string_view Name() const override { return "MoveToPlayerState"; }
    BaseAllyBehaviour* Ally() const;
    void Enter() override;
    void LogicUpdate() override;
    void Transition() override;
    void Exit() override;

    float _stopRadius = 3;        // units from the formation point
    float _stopRadiusCombat = 3;  // units from the formation point
    float _followSpeed = 4.5f;    // units per second
    float _rotationSpeed = 300;   // degrees per second

protected:
    // Distance to the formation point, and the walking speed for it.
    float PointDistance() const;
    float FollowSpeed(float distance) const;
};

}  // namespace game::AI
