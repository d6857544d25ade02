#include "enemies/TriggerableCannibalBehaviour.h"

#include <glm/geometric.hpp>

#include "core/GameConstants.h"
#include "core/LevelStatus.h"
#include "core/TransformExtensions.h"
#include "core/Vector3Extension.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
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
    if (_stats) {
        _hitSubscription = _stats->OnDamageTaken.Subscribe([this] { TriggerHit(); }, this);
        _deathSubscription = _stats->OnDied.Subscribe([this] { TriggerDeath(); }, this);
    }
}

void TriggerableCannibalBehaviour::OnDestroy() {
    if (_stats) {
        _stats->OnDamageTaken.Unsubscribe(_hitSubscription);
        _stats->OnDied.Unsubscribe(_deathSubscription);
    }
    EnemyBehaviour::OnDestroy();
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

    if (!TargetExist() || _requireTriggering) {
        PlayerBehaviour* player = Player();
        if (player) {
            engine::Vector3 d = player->transform().position() - transform().position();
            d.y = 0;
            if (glm::length(d) <= ScanDistance) UpdateTarget(1, _chasingRange);
        }
        if (TargetExist() && _requireTriggering) {
            _requireTriggering = false;
            StartCoroutine(StartTrigger());
        }
        return;
    }
    if (_isAttacking() || !_isTriggered) return;

    EntityBehaviour* target = Target();
    const engine::Vector3 targetPosition = target->transform().position();
    float d = glm::length(targetPosition - transform().position());
    engine::Vector3 facing;
    if (d > StopDistance) {
        PathfindingMove(_chasingSpeed);
        facing = MoveDirection();
    } else {
        facing = engine::Mathf::Normalized(
            Vector3Extension::ExcludeY(targetPosition - transform().position()));
    }
    TransformExtensions::LookInDirection(transform(), facing, TurnSpeed * dt);
    _attackTimer.Tick(dt);
    if (_attackTimer.Finished() &&
        glm::length(targetPosition - transform().position()) <= _attackRange)
        _taskManager.AddTask("Attack", AttackTaskTime, [this] { AttackTask(); });
    UpdateTarget(2, _chasingRange);
}

void TriggerableCannibalBehaviour::UpdateTarget(float updateTime, float range) {
    if (!_findTargetWatch.Check(updateTime)) return;
    _findTargetWatch.Reset();
    SetTarget(GetHuman(range));
    if (EntityBehaviour* t = Target(); t && PathfindingTarget() != &t->transform())
        SetPathfindingTarget(&t->transform());
}

engine::Routine TriggerableCannibalBehaviour::StartTrigger() {
    if (_animator) _animator->SetTrigger(Trigger1Param());
    OnTriggerStarted.Invoke();
    co_await engine::WaitSeconds(_triggerTime);
    _isTriggered = true;
    // A body killed during its wake-up stays off the entity layers.
    if (!_stats || !_stats->IsDead()) gameObject().SetLayer(GameConstants::EnemyLayerIndex);
}

void TriggerableCannibalBehaviour::TakeDamage(const AttackInfo& info) {
    if (!_isTriggered && _immortalOnTriggering) {
        // Unhurt means unhurt: a critical hit would otherwise land as 999.
        EnemyBehaviour::TakeDamage(AttackInfo(0, info.Attacker(), false));
        return;
    }
    EnemyBehaviour::TakeDamage(info);
}

void TriggerableCannibalBehaviour::TakeRecoil(const engine::Vector3& direction) {
    if (_isTriggered) EnemyBehaviour::TakeRecoil(direction);
}

void TriggerableCannibalBehaviour::AttackTask() {
    if (!_attackTimer.Finished() || !TargetExist()) return;
    _attackTimer.Reset();
    _hitReactionTimer.Reset();
    StrikeTarget(_damage, DamageDeley);
}

void TriggerableCannibalBehaviour::TriggerHit() {
    if (!_hitReactionTimer.Finished()) return;
    _attackTimer.Reset();
    _hitReactionTimer.Reset();
    if (!_animator) return;
    _animator->SetFloat(HitReactionNumberParam(), static_cast<float>(engine::Random::Range(0, 2)));
    _animator->SetTrigger(OnHittedTriggerParam());
}

void TriggerableCannibalBehaviour::TriggerDeath() {
    gameObject().SetLayer(0);
    if (_controller) _controller->SetEnabled(false);
    if (auto* first = gameObject().GetComponent<engine::Collider>()) first->SetEnabled(false);
    if (!_animator) return;
    _animator->SetFloat(DeathNumberParam(), static_cast<float>(engine::Random::Range(0, 2)));
    _animator->SetTrigger(OnDeadTriggerParam());
}

}  // namespace game
