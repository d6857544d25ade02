#pragma once
// The blow at the end of a charge: every human within its range takes the alpha's damage once
// after the delay; the alpha stands for the attack time, then chases again with its bite and
// charge timing started afresh.
#include "core/MyTimer.h"
#include "enemies/states/State.h"
#include "platform/data/Reflection.h"
#include "platform/object/GameObject.h"
#include "platform/time/Routine.h"

namespace game::AI {

class AlphaRamAttackState : public State {
public:
    HB_REFLECT_STRUCT(AlphaRamAttackState)

    std::string_view Name() const override { return "AlphaRamAttack"; }
    void Enter() override;
    void LogicUpdate() override;
    void Transition() override;
    void Exit() override;

    float RamAttackRange() const { return _ramAttackRange; }

protected:
    engine::Routine RamAttack(float deley);

    float _ramAttackRange = 3;    // units
    float _attackTime = 2;        // seconds
    float _applyDamageDeley = 1;  // seconds from the blow's start to its damage
    engine::Ref<engine::GameObject> _attackParticles;  // shown afresh at each blow
    float _slamShake = 0.45f;    // world units of camera shake where the blow lands
    float _slamShakeReach = 16;  // world units; not felt beyond
    MyTimer _attackTimer;
};

}  // namespace game::AI
