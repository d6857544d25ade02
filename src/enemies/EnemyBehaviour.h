#pragma once
// The base of every enemy. On top of path following it adds what all of them share: hits grow
// by a fifth per dead ally of the player, the choice of a human to attack and the attacker
// slot held on it, the movement, hit and death animator parameters, knock-back recoil, timed
// slow-downs, and a named-task table for the subclasses' attack, hit and emote timing.
// Subclasses decide when to look for targets, how to move and how to attack.
#include <functional>
#include <optional>

#include "core/IPoolUser.h"
#include "core/MyTimer.h"
#include "core/StopWatch.h"
#include "core/TaskManager.h"
#include "entities/EntityPathfinder.h"
#include "entities/IHandleMeleeRecoil.h"
#include "entities/IHandleSlowDown.h"
#include "platform/time/Routine.h"

namespace engine {
class Animator;
}

namespace game {

class ControllerPhysics;
class HumanBehaviour;
class PlayerBehaviour;
class RagdollController;

class EnemyBehaviour : public EntityPathfinder,
                       public IHandleMeleeRecoil,
                       public IHandleSlowDown,
                       public IPoolUser {
    HB_REFLECT(EnemyBehaviour, EntityPathfinder)
public:
    // Each dead ally of the player adds this share of every hit.
    static constexpr float PlayerDamageScaling = 0.2f;

    // The chase of the task-driven enemies: closer than StopDistance they stop walking and
    // only turn to their target, at TurnSpeed; a strike is the task "Attack" of AttackTaskTime.
    static constexpr float StopDistance = 1.5f;     // units
    static constexpr float TurnSpeed = 500;         // degrees per second
    static constexpr float AttackTaskTime = 0.75f;  // seconds

    // When false the enemy never picks a human and does not turn on whoever hits it.
    bool CanFindTarget = true;
    // When true critical hits land as ordinary ones.
    bool IgnoreCriticalDamage = false;

    int Points() const { return _points; }
    engine::Animator* Animator() const { return _animator; }
    EntityBehaviour* Entity() { return this; }
    float RotationSpeed() const { return _rotationSpeed; }
    HumanBehaviour* CurrentHuman() const;
    TaskManager& Tasks() { return _taskManager; }

    // Animator parameter ids, hashed once.
    static int VelocityMagnitudeParam();
    static int ForwardVelocityParam();
    static int HorizontalVelocityParam();
    static int ShootTriggerParam();
    static int OnHittedTriggerParam();
    static int OnDeadTriggerParam();
    static int HitReactionNumberParam();
    static int DeathNumberParam();
    static int IsDeadParam();

    void TakeDamage(const AttackInfo& info) override;
    using EntityPathfinder::SetTarget;
    // Also moves this enemy's attacker slot to the new target when it is a human; none or a
    // non-human releases the slot and leaves Target alone.
    void SetTarget(EntityBehaviour* target) override;
    // The nearest claimable human within range; the player when every human in range is fully
    // claimed; none when there is no human in range or CanFindTarget is off.
    HumanBehaviour* GetHuman(float range) const;

    // Both apply the slow-down multiplier and drive the movement animation.
    void MoveToPoint(const engine::Vector3& point, float speed) override;
    void MoveInDirection(const engine::Vector3& direction, float speed) override;
    void ResetMovementParam() override;

    // IHandleMeleeRecoil: tops the push still running up to the recoil's strength.
    void TakeRecoil(const engine::Vector3& direction) override;
    // IHandleSlowDown: overlapping slow-downs multiply and each gives back its own share.
    void TakeSlowDown(float time, float strength) override;

    // The death pose of the task-driven enemies: off the entity layers, the capsule and the
    // first collider off, one of the two death animations.
    void TriggerDeath();

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ProcessDeath() override;

    void UpdateMovementAnimation();
    virtual engine::Routine StartSlowDown(float time, float strength);
    PlayerBehaviour* Player() const;
    // The strike the task-driven enemies share: the attack animation, a blood effect on the
    // target, and the hit landing deley seconds later if target and striker still live.
    void StrikeTarget(float damage, float deley);

    // What the task-driven enemies share besides the strike. The chase step: walk the path
    // while farther than StopDistance from the target, else face it; turn; tick attackTimer
    // and, once it has run out with the target within attackRange, schedule "Attack".
    void ChaseAndAttack(float speed, MyTimer& attackTimer, float attackRange,
                        std::function<void()> attackTask);
    // Once watch has counted updateTime seconds: restart it and take the nearest human in
    // range as target (a found one also becomes the pathfinding target).
    void RescanTarget(StopWatch& watch, float updateTime, float range);
    // The hit and death handlers on the stats, after the base's own (so that on death the base
    // handling runs first); unsubscribed on destruction.
    void SubscribeHitAndDeath(std::function<void()> onHit, std::function<void()> onDeath);
    // At most one reaction per hitReactionTimer period: false while it runs; otherwise it
    // restarts that timer, and attackTimer when given, so the reaction postpones the strike.
    bool BeginHitReaction(MyTimer& hitReactionTimer, MyTimer* attackTimer);
    // Sets "HitReactionNumber" (a random 0 or 1 when no number is given) and fires "OnHitted".
    void PlayHitReaction(std::optional<int> number = std::nullopt);
    // Back to life from the pool chasing the player: full health (which restores the layer
    // and the colliders), the player as target and as pathfinding target.
    void ReviveChasingPlayer();
    // ReviveChasingPlayer with the ragdoll handed back to the animation.
    void RespawnChasingPlayer();
    RagdollController* Ragdoll() const { return _ragdoll; }

public:
    // The strike sprays "BloodFX" on its target.
    void DescribePools(PoolNeeds& needs) const override;

protected:
    float _rotationSpeed = 400;     // degrees per second
    int _points = 1;                // weight in the level's target and kill tallies
    float _walkingSpeedAnim = 2;    // units per second at which the walk plays at full rate
    float _runningSpeedAnim = 5;    // units per second at which the run plays at full rate
    float _smoothMovement = 0.15f;  // seconds

    engine::Ref<HumanBehaviour> _currentHuman;
    engine::Animator* _animator = nullptr;
    mutable engine::Ref<PlayerBehaviour> _player;
    TaskManager _taskManager;
    ControllerPhysics* _controllerPhysics = nullptr;

private:
    void OnRequiredRemoveAttacker();

    engine::Event<>::Id _targetDisappearSubscription = 0;
    engine::Event<>::Id _diedSubscription = 0;
    engine::Event<>::Id _hitSubscription = 0, _deathSubscription = 0;
    RagdollController* _ragdoll = nullptr;  // may be absent
    // The shares the running slow-downs took away; given back when the routines are cut short.
    float _slowDownShares = 0;
};

}  // namespace game
