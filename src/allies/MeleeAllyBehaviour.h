#pragma once
// The melee ally: walks up to its enemy and strikes everything in a small sphere in front of
// it, pushing every enemy struck the same way (from the ally towards its target) and slowing
// it for a second.
#include "allies/AllyAttackState.h"
#include "allies/AllyChasingState.h"
#include "allies/AllyIdleState.h"
#include "allies/AllyMoveCheckPointState.h"
#include "allies/AllyMoveToPlayerState.h"
#include "allies/AllyRetreatPlayerState.h"
#include "allies/BaseAllyBehaviour.h"

namespace game {

class RangerAllyBehaviour;

class MeleeAllyBehaviour : public BaseAllyBehaviour {
    HB_REFLECT(MeleeAllyBehaviour, BaseAllyBehaviour)
public:
    static constexpr float SlowDownTime = 1;  // seconds

    engine::Transform* PlayerPosition() const override;
    BaseAllyBehaviour* AnotherAlly() const override;
    static int IsMeleeAttackParam();
    engine::Transform* DamagePoint() const;
    float ApplyDamageRadius() const { return _applyDamageRadius; }

protected:
    void Awake() override;
    engine::Routine ApplyDamageDeleyed(float deley) override;

private:
    float _applyDamageRadius = 1;  // units
    engine::Ref<engine::GameObject> _damagePoint;
    float _recoildStrength = 100;
    float _slowDownStrengh = 0.75f;
    AI::AllyIdleState _idleState;
    AI::AllyRetreatPlayerState _retreatPlayerState;
    AI::AllyMoveCheckPointState _moveToCheckpointState;
    AI::AllyMoveToPlayerState _moveToPlayerState;
    AI::AllyChasingState _chasingState;
    AI::AllyAttackState _attackState;
    engine::Ref<RangerAllyBehaviour> _ranger;
};

}  // namespace game
