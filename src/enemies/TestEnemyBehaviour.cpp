/*
 * Each frame ticks the timers, then either looks for a target or, holding one, chases and strikes
 * it. Scans are spaced by _scanWatch, with a shorter interval while there is no target. A strike
 * restarts both the attack timer and the hit-reaction timer, which TriggerHit also consults. The
 * roar has two sources: a task drawn by chance on first sight, and a repeating timer while no path
 * exists.
 */
#include "enemies/TestEnemyBehaviour.h"

#include <glm/geometric.hpp>

#include "core/LevelStatus.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Random.h"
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
    SubscribeHitAndDeath([this] { TriggerHit(); }, [this] { TriggerDeath(); });
}

namespace {

bool LevelRunning() {
    return LevelStatus::Started();
}

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    // Height is left out: from (0, 0, 0) to (3, 5, 4) the result is 5, whatever the y values are.
    return glm::length(engine::Vector3(a.x - b.x, 0, a.z - b.z));
}

}  // namespace

void TestEnemyBehaviour::Update() {
    EnemyBehaviour::Update();
    const float dt = engine::Time::deltaTime();
    _hitReactionTimer.Tick(dt);
    // The hit-reaction timer above still runs before the level starts and after death; everything
    // below stops.
    if (!LevelRunning() || (_stats && _stats->IsDead())) return;
    _scanWatch.Tick(dt);

    if (!TargetExist()) {
        PlayerBehaviour* player = Player();
        if (player &&
            FlatDistance(transform().position(), player->transform().position()) <= ScanDistance)
            UpdateTarget(1);
        // Reached with a target only in the frame whose scan found it, as the next frame takes the
        // other branch. The 25 percent chance is therefore drawn once per find, not once per
        // frame.
        if (!_isRaged && TargetExist() && engine::Random::Range(0.0f, 100.0f) < 25)
            _taskManager.AddTask("Emote", EmoteTaskTime, [this] { TriggerEmotions(); });
    } else if (!IsEmoting() && !_isAttacking()) {
        ChaseAndAttack(_moveSpeed, _attackTimer, _attackRange, [this] { AttackTask(); });
        UpdateTarget(2);
    }

    // A target it cannot reach makes it roar every few seconds.
    if (!PathExist() && TargetExist()) {
        // Ticks only while the path is missing, so a wait that was interrupted carries on at the
        // next blockage.
        _emoteTimer.Tick(dt);
        if (_emoteTimer.Finished()) {
            _emoteTimer = MyTimer(engine::Random::Range(2.0f, 4.0f));
            if (_animator) _animator->SetTrigger(OnRagedTriggerParam());
        }
    }
}

void TestEnemyBehaviour::UpdateTarget(float updateTime) {
    RescanTarget(_scanWatch, updateTime, _chasingRange);
}

void TestEnemyBehaviour::AttackTask() {
    if (!_attackTimer.Finished() || !TargetExist()) return;
    _attackTimer.Reset();
    _hitReactionTimer.Reset();
    StrikeTarget(_damage, DamageDeley);
}

void TestEnemyBehaviour::TriggerHit() {
    if (!BeginHitReaction(_hitReactionTimer, &_attackTimer)) return;
    // Alternates between 1 and 0: from 0 the sum 1 is not above 1 and is kept, from 1 the sum 2 is
    // and wraps to 0. The first reaction is number 1.
    _hitReactionNumber = _hitReactionNumber + 1 > 1 ? 0 : _hitReactionNumber + 1;
    PlayHitReaction(_hitReactionNumber);
}

void TestEnemyBehaviour::TriggerEmotions() {
    if (!_isRaged && _animator) _animator->SetTrigger(OnRagedTriggerParam());
    // Set even without an animator, so the first-sight roar is not drawn again.
    _isRaged = true;
}

}  // namespace game
