#include "enemies/TestEnemyBehaviour.h"

#include <glm/geometric.hpp>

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

HB_REGISTER(TestEnemyBehaviour)

void TestEnemyBehaviour::Reflect(engine::Reflector<TestEnemyBehaviour>& r) {
    r.Field(HB_FIELD(_moveSpeed))
        .Field(HB_FIELD(_chasingRange))
        .Field(HB_FIELD(_attackRange))
        .Field(HB_FIELD(_attackRate))
        .Field(HB_FIELD(_damage));
}

int TestEnemyBehaviour::OnRagedTriggerParam() {
    static const int id = engine::Animator::StringToHash("OnRaged");
    return id;
}

void TestEnemyBehaviour::Awake() {
    EnemyBehaviour::Awake();
    _attackTimer = MyTimer(_attackRate, 0, true);
    _hitReactionTimer = MyTimer(1, 0, true);
    _emoteTimer = MyTimer(engine::Random::Range(1.5f, 4.0f));
    _scanWatch = StopWatch(0, true);
    // After the base handlers, so that on death the base death handling runs first.
    if (_stats) {
        _hitSubscription = _stats->OnDamageTaken.Subscribe([this] { TriggerHit(); }, this);
        _deathSubscription = _stats->OnDied.Subscribe([this] { TriggerDeath(); }, this);
    }
}

void TestEnemyBehaviour::OnDestroy() {
    if (_stats) {
        _stats->OnDamageTaken.Unsubscribe(_hitSubscription);
        _stats->OnDied.Unsubscribe(_deathSubscription);
    }
    EnemyBehaviour::OnDestroy();
}

namespace {

bool LevelRunning() {
    return LevelStatus::Started();
}

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return glm::length(engine::Vector3(a.x - b.x, 0, a.z - b.z));
}

}  // namespace

void TestEnemyBehaviour::Update() {
    EnemyBehaviour::Update();
    const float dt = engine::Time::deltaTime();
    _hitReactionTimer.Tick(dt);
    if (!LevelRunning() || (_stats && _stats->IsDead())) return;
    _scanWatch.Tick(dt);

    if (!TargetExist()) {
        PlayerBehaviour* player = Player();
        if (player &&
            FlatDistance(transform().position(), player->transform().position()) <= ScanDistance)
            UpdateTarget(1);
        if (!_isRaged && TargetExist() && engine::Random::Range(0.0f, 100.0f) < 25)
            _taskManager.AddTask("Emote", EmoteTaskTime, [this] { TriggerEmotions(); });
    } else if (!IsEmoting() && !_isAttacking()) {
        EntityBehaviour* target = Target();
        const engine::Vector3 targetPosition = target->transform().position();
        float d = glm::length(targetPosition - transform().position());
        engine::Vector3 facing;
        if (d > StopDistance) {
            PathfindingMove(_moveSpeed);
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
        UpdateTarget(2);
    }

    // A target it cannot reach makes it roar every few seconds.
    if (!PathExist() && TargetExist()) {
        _emoteTimer.Tick(dt);
        if (_emoteTimer.Finished()) {
            _emoteTimer = MyTimer(engine::Random::Range(2.0f, 4.0f));
            if (_animator) _animator->SetTrigger(OnRagedTriggerParam());
        }
    }
}

void TestEnemyBehaviour::UpdateTarget(float updateTime) {
    if (!_scanWatch.Check(updateTime)) return;
    _scanWatch.Reset();
    SetTarget(GetHuman(_chasingRange));
    if (EntityBehaviour* t = Target(); t && PathfindingTarget() != &t->transform())
        SetPathfindingTarget(&t->transform());
}

void TestEnemyBehaviour::AttackTask() {
    if (!_attackTimer.Finished() || !TargetExist()) return;
    _attackTimer.Reset();
    _hitReactionTimer.Reset();
    StrikeTarget(_damage, DamageDeley);
}

void TestEnemyBehaviour::TriggerHit() {
    if (!_hitReactionTimer.Finished()) return;
    _attackTimer.Reset();
    _hitReactionTimer.Reset();
    _hitReactionNumber = _hitReactionNumber + 1 > 1 ? 0 : _hitReactionNumber + 1;
    if (!_animator) return;
    _animator->SetFloat(HitReactionNumberParam(), static_cast<float>(_hitReactionNumber));
    _animator->SetTrigger(OnHittedTriggerParam());
}

void TestEnemyBehaviour::TriggerEmotions() {
    if (!_isRaged && _animator) _animator->SetTrigger(OnRagedTriggerParam());
    _isRaged = true;
}

void TestEnemyBehaviour::TriggerDeath() {
    gameObject().SetLayer(0);
    if (_controller) _controller->SetEnabled(false);
    if (auto* first = gameObject().GetComponent<engine::Collider>()) first->SetEnabled(false);
    if (!_animator) return;
    _animator->SetFloat(DeathNumberParam(), static_cast<float>(engine::Random::Range(0, 2)));
    _animator->SetTrigger(OnDeadTriggerParam());
}

}  // namespace game
