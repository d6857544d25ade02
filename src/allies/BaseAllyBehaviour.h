#pragma once
// The base of the two allies that fight beside the player. Their behaviour is a named-state
// machine with two groups: the non-combat group keeps the ally near its formation point
// beside the player, the combat group chases an enemy and attacks it. A leash ties both to the
// player: an ally that strays too far stops fighting and walks all the way back first.
//
// This base chooses targets (spreading the allies over enemies the player and the other ally
// are not fighting), shrinks the search radius as the ally strays, times attacks, accepts only
// head-crab bites and only late in the level, and drives the machine from the engine's hooks.
#include <memory>

#include "core/StopWatch.h"
#include "enemies/states/IStateMachineOwner.h"
#include "enemies/states/StateMachine.h"
#include "entities/HumanBehaviour.h"
#include "platform/time/Routine.h"

namespace game::AI {
class AllyCombatGroup;
class AllyNonCombatGroup;
}  // namespace game::AI

namespace game {

class EnemyBehaviour;
class PlayerBehaviour;

class BaseAllyBehaviour : public HumanBehaviour, public AI::IStateMachineOwner {
    HB_REFLECT(BaseAllyBehaviour, HumanBehaviour)
public:
    BaseAllyBehaviour();
    ~BaseAllyBehaviour() override;

    // False while the ally walks back after falling behind; no fighting until it is true.
    bool ReturnedToPlayer = true;

    AI::AllyNonCombatGroup* NonCombatGroup() const { return _nonCombatGroup.get(); }
    AI::AllyCombatGroup* CombatGroup() const { return _combatGroup.get(); }
    PlayerBehaviour* Player() const { return _player.get(); }
    StopWatch& AttackWatch() { return _attackWatch; }
    StopWatch& ScanWatch() { return _scanWatch; }
    float ChasingRadius() const { return _chasingRadius; }
    float ChasingStopRadius() const { return _chasingStopRadius; }
    float AttackRadius() const { return _attackRadius; }
    float ReturnToPlayerRadius() const { return _returnToPlayerRadius; }
    // The held weapon's fire rate: the least time between two attacks.
    float AttackRate() const;
    // Beyond the leash.
    bool RequireReturning() const;
    const AI::StateMachine& Machine() const override { return _stateMachine; }
    AI::StateMachine& StateMachine() { return _stateMachine; }
    bool CountsAsAlly() const override { return true; }

    // The ally's formation point beside the player.
    virtual engine::Transform* PlayerPosition() const = 0;
    virtual BaseAllyBehaviour* AnotherAlly() const = 0;
    // The attack animation and the delayed damage.
    virtual void StartAttack();

    // The enemy this ally should fight within range: visible, of the highest priority, not the
    // one the other ally or the player fights when there is a choice, the nearest.
    EnemyBehaviour* GetEnemy(float range) const;
    // Rescans and switches when the scan finds a more important or nearer enemy.
    void UpdateTarget();
    // The search radius for the ally's distance from the player: full near the player,
    // shrinking one unit per unit beyond, none at the leash's far end.
    float GetChasingRadius() const;
    // Only head-crab bites, and only once the level has progressed far enough.
    void TakeDamage(const AttackInfo& info) override;

    // Distance and direction helpers the states share.
    float DistanceTo(const engine::Vector3& p) const;
    // The target's capsule radius, and that radius times its local x scale.
    float TargetRadius() const;
    float TargetBody() const;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    virtual engine::Routine ApplyDamageDeleyed(float deley) = 0;
    bool Thinking() const;

    std::unique_ptr<AI::AllyNonCombatGroup> _nonCombatGroup;
    std::unique_ptr<AI::AllyCombatGroup> _combatGroup;
    AI::StateMachine _stateMachine;
    float _chasingRadius = 10;           // units
    float _chasingStopRadius = 10;       // units beyond the target's body
    float _attackRadius = 1.75f;         // units beyond the target's body
    float _returnToPlayerRadius = 12;    // units: the leash
    float _progressToUnimmortal = 0.5f;  // level progress from which head crabs hurt it
    int _viewMask = 1 << 7;              // layers that hide an enemy
    engine::Ref<PlayerBehaviour> _player;
    StopWatch _attackWatch;
    StopWatch _scanWatch;

private:
    void ProcessPlayerTargetAppear();
    engine::Event<>::Id _playerTargetSubscription = 0;
};

}  // namespace game
