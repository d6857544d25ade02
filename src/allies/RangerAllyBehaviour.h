#pragma once
// The ranged ally: keeps its distance, stands while its target is in range and fires a burst
// of spread shots; every hit also slows the enemy.
#include "allies/AllyIdleState.h"
#include "allies/AllyMoveCheckPointState.h"
#include "allies/AllyRetreatPlayerState.h"
#include "allies/BaseAllyBehaviour.h"
#include "allies/RangerAttackState.h"
#include "allies/RangerChasingState.h"
#include "allies/RangerCombatStandingState.h"
#include "allies/RangerMoveToPlayerState.h"

namespace game {

class MeleeAllyBehaviour;

class RangerAllyBehaviour : public BaseAllyBehaviour {
    HB_REFLECT(RangerAllyBehaviour, BaseAllyBehaviour)
public:
    static constexpr float SlowDownTime = 1.5f;  // seconds

    engine::Transform* PlayerPosition() const override;
    BaseAllyBehaviour* AnotherAlly() const override;
    std::string_view AttackState() const { return _attackState.Name(); }
    int BulletCount() const { return _bulletCount; }

    // The start direction turned by a random vertical share of _spreadVertical in the x-y
    // plane, then by a random signed share of _spreadHorizontal in the x-z plane, both about
    // fixed world axes.
    engine::Vector3 GetSpreadDirection(const engine::Vector3& startDirection) const;

protected:
    void Awake() override;
    engine::Routine ApplyDamageDeleyed(float deley) override;

private:
    AI::AllyIdleState _idleState;
    AI::AllyRetreatPlayerState _retreatPlayerState;
    AI::AllyMoveCheckPointState _moveToCheckpointState;
    AI::RangerMoveToPlayerState _moveToPlayerState;
    AI::RangerCombatStandingState _standingState;
    AI::RangerChasingState _chasingState;
    AI::RangerAttackState _attackState;
    float _slowDownStrengh = 0.75f;
    int _bulletCount = 3;
    float _spreadHorizontal = 0.05f;  // radians
    float _spreadVertical = 0.02f;    // radians
    engine::Ref<MeleeAllyBehaviour> _melee;
};

}  // namespace game
