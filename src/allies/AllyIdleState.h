#pragma once
// Standing near the formation point, looking about; backs off when the player comes too close
// and walks back when the player has moved on.
#include "enemies/states/InterruptedState.h"
#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"

namespace game {
class BaseAllyBehaviour;
}

namespace game::AI {

class AllyIdleState : public InterruptedState {
public:
    HB_REFLECT_STRUCT(AllyIdleState)
    std::string_view Name() const override { return "IdleState"; }
    BaseAllyBehaviour* Ally() const;
    void Enter() override;
    void LogicUpdate() override;
    void Transition() override;
    const engine::Vector3& LookDirection() const { return _lookDirection; }

    float _distanceToRetreat = 2;  // units from the player
    float _distanceToFollow = 5;   // units from the player
    float _rotationSpeed = 300;    // degrees per second

private:
    engine::Vector3 _lookDirection{0, 0, 1};
};

}  // namespace game::AI
