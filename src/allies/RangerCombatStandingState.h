#pragma once
// The ranger's fighting stance: it stands and faces its target, fires when the target is in
// reach and in front, and chases when it has got farther than the chasing stop radius (half a
// unit of hysteresis against the chasing state's own stop).
#include "enemies/states/InterruptedState.h"
#include "platform/data/Reflection.h"

namespace game {
class BaseAllyBehaviour;
}

namespace game::AI {

class RangerCombatStandingState : public InterruptedState {
public:
    HB_REFLECT_STRUCT(RangerCombatStandingState)
    std::string_view Name() const override { return "CombatStandingState"; }
    BaseAllyBehaviour* Ally() const;
    void LogicUpdate() override;
    void Transition() override;

    float _rotationSpeed = 400;  // degrees per second
};

}  // namespace game::AI
