/*
 * Two flags carry the enemy from dormant to awake. _requireTriggering marks a wake-up still owed;
 * once a target exists, Update clears it and starts the StartTrigger coroutine, which sets
 * _isTriggered after the wait and so opens chasing, striking and recoil. Losing the target later
 * brings back the search but not the wake-up. A strike restarts both the attack timer and the
 * hit-reaction timer.
 */
#include "enemies/TriggerableCannibalBehaviour.h"

#include <glm/geometric.hpp>

#include "core/GameConstants.h"
#include "core/LevelStatus.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(TriggerableCannibalBehaviour)

void TriggerableCannibalBehaviour::Reflect(engine::Reflector<TriggerableCannibalBehaviour>& r) {
    r.Field(HB_FIELD(OnTriggerStarted))
        .Field(HB_FIELD(_attackRate))
        .Field(HB_FIELD(_attackRange))
        .Field(HB_FIELD(_damage))
        .Field(HB_FIELD(_chasingSpeed))
        .Field(HB_FIELD(_chasingRange))
        .Field(HB_FIELD(_triggerTime))
        .Field(HB_FIELD(_immortalOnTriggering));
}

int TriggerableCannibalBehaviour::Trigger1Param() {
    static const int id = engine::Animator::StringToHash("Trigger1");
    return id;
}

void TriggerableCannibalBehaviour::Awake() {
    EnemyBehaviour::Awake();
    _attackTimer = MyTimer(_attackRate, 0, true);
    _hitReactionTimer = MyTimer(1, 0, true);
    _findTargetWatch = StopWatch(0, true);
    SubscribeHitAndDeath([this] { TriggerHit(); }, [this] { TriggerDeath(); });
}

void TriggerableCannibalBehaviour::Start() {
    // Off the enemy layer, where the weapons and allies look for enemies.
    if (_immortalOnTriggering) gameObject().SetLayer(0);
}

void TriggerableCannibalBehaviour::Update() {
    EnemyBehaviour::Update();
    const float dt = engine::Time::deltaTime();
    _hitReactionTimer.Tick(dt);
    if (!LevelStatus::Started() || (_stats && _stats->IsDead())) return;
    _findTargetWatch.Tick(dt);

    // The second test matters for a target set from outside, as on a respawn: without it the
    // wake-up would be skipped and the body would stay dormant for good.
    if (!TargetExist() || _requireTriggering) {
        PlayerBehaviour* player = Player();
        if (player) {
            engine::Vector3 d = player->transform().position() - transform().position();
            // Distance on the ground plane only, so a difference in height does not keep it from
            // searching.
            d.y = 0;
            if (glm::length(d) <= ScanDistance) UpdateTarget(1, _chasingRange);
        }
        if (TargetExist() && _requireTriggering) {
            // Cleared before the coroutine starts, so the next frame cannot start a second one.
            _requireTriggering = false;
            StartCoroutine(StartTrigger());
        }
        return;
    }
    // While the wake-up plays, _isTriggered is still false, so it stands still although it has a
    // target.
    if (_isAttacking() || !_isTriggered) return;

    ChaseAndAttack(_chasingSpeed, _attackTimer, _attackRange, [this] { AttackTask(); });
    UpdateTarget(2, _chasingRange);
}

void TriggerableCannibalBehaviour::UpdateTarget(float updateTime, float range) {
    RescanTarget(_findTargetWatch, updateTime, range);
}

engine::Routine TriggerableCannibalBehaviour::StartTrigger() {
    if (_animator) _animator->SetTrigger(Trigger1Param());
    // Listeners hear of the wake-up as it begins, before the wait and before the body can chase.
    OnTriggerStarted.Invoke();
    co_await engine::WaitSeconds(_triggerTime);
    _isTriggered = true;
    // A body killed during its wake-up stays off the entity layers.
    if (!_stats || !_stats->IsDead()) gameObject().SetLayer(GameConstants::EnemyLayerIndex);
}

void TriggerableCannibalBehaviour::TakeDamage(const AttackInfo& info) {
    // Both conditions count: without _immortalOnTriggering a dormant body takes the full hit.
    if (!_isTriggered && _immortalOnTriggering) {
        // Unhurt means unhurt: a critical hit would otherwise land as 999.
        EnemyBehaviour::TakeDamage(AttackInfo(0, info.Attacker(), false));
        return;
    }
    EnemyBehaviour::TakeDamage(info);
}

void TriggerableCannibalBehaviour::TakeRecoil(const engine::Vector3& direction) {
    // Recoil is ignored until it is awake, whether or not it can be hurt before then.
    if (_isTriggered) EnemyBehaviour::TakeRecoil(direction);
}

void TriggerableCannibalBehaviour::AttackTask() {
    // Both checks come before the resets, so a refused strike does not cost the time already
    // waited.
    if (!_attackTimer.Finished() || !TargetExist()) return;
    _attackTimer.Reset();
    _hitReactionTimer.Reset();
    StrikeTarget(_damage, DamageDeley);
}

void TriggerableCannibalBehaviour::TriggerHit() {
    if (BeginHitReaction(_hitReactionTimer, &_attackTimer)) PlayHitReaction();
}

}  // namespace game
