#pragma once
// Chasing the target along the navigation path until within the ally's chasing stop radius
// beyond the target's body, then standing and facing it; attacks once in reach, rested and
// facing the target.
#include "enemies/states/InterruptedState.h"
#include "platform/data/Reflection.h"

namespace game {
class BaseAllyBehaviour;
}

namespace game::AI {

class AllyChasingState : public InterruptedState {
public:
    HB_REFLECT_STRUCT(AllyChasingState)
    std::string_view Name() const override { return "ChasingState"; }
    BaseAllyBehaviour* Ally() const;
    void Enter() override;
    void LogicUpdate() override;
    void Transition() override;
    void Exit() override;

    float _chasingSpeed = 2.25f;     // units per second
    float _rotationSpeed = 300;      // degrees per second
    float _updateTargetTime = 1.5f;  // seconds between rescans while chasing

protected:
    // The shared rescan rule: every _updateTargetTime, or when the path leads elsewhere.
    void RescanWhileChasing();
    // Without a target: one rescan, then none until a target turns up.
    void ScanOnceWithoutTarget(bool resetScanWatch);
    void TurnTowards(const engine::Vector3& direction);
    engine::Vector3 FlatDirectionToTarget() const;

    bool _targetScaned = false;
};

}  // namespace game::AI
