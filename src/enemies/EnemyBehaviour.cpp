/*
 * Ties an enemy to at most one human, whose attacker slot it holds, and carries that choice into
 * path following, animation and timed strikes. Update runs the path follower and then the
 * scheduled tasks; on top of it a subclass calls RescanTarget to pick a human and ChaseAndAttack
 * to walk, turn and schedule a strike. SetTarget claims the slot, and a vanished target, the
 * enemy's own death and its destruction give it back through OnRequiredRemoveAttacker. A subclass
 * must run the base Awake before it uses the animator or adds its own handlers.
 */
#include "enemies/EnemyBehaviour.h"

#include <glm/geometric.hpp>

#include "combat/PlayerAimBehaviour.h"
#include "core/GameConstants.h"
#include "core/ObjectPooler.h"
#include "core/TransformExtensions.h"
#include "core/Vector3Extension.h"
#include "enemies/RagdollController.h"
#include "entities/ControllerPhysics.h"
#include "entities/HumanBehaviour.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(EnemyBehaviour)

void EnemyBehaviour::Reflect(engine::Reflector<EnemyBehaviour>& r) {
    r.Field(HB_FIELD(CanFindTarget))
        .Field(HB_FIELD(IgnoreCriticalDamage))
        .Field(HB_FIELD(_rotationSpeed))
        .Field(HB_FIELD(_points))
        .Field(HB_FIELD(_walkingSpeedAnim))
        .Field(HB_FIELD(_runningSpeedAnim))
        .Field(HB_FIELD(_smoothMovement));
}

namespace {

struct Ids {
    int VelocityMagnitude = engine::Animator::StringToHash("VelocityMagnitude");
    int ForwardVelocity = engine::Animator::StringToHash("ForwardVelocity");
    int HorizontalVelocity = engine::Animator::StringToHash("HorizontalVelocity");
    int Attack = engine::Animator::StringToHash("Attack");
    int OnHitted = engine::Animator::StringToHash("OnHitted");
    int OnDead = engine::Animator::StringToHash("OnDead");
    int HitReactionNumber = engine::Animator::StringToHash("HitReactionNumber");
    int DeathNumber = engine::Animator::StringToHash("DeathNumber");
    int IsDead = engine::Animator::StringToHash("IsDead");
};

const Ids& Params() {
    static const Ids ids;
    return ids;
}

}  // namespace

int EnemyBehaviour::VelocityMagnitudeParam() {
    return Params().VelocityMagnitude;
}
int EnemyBehaviour::ForwardVelocityParam() {
    return Params().ForwardVelocity;
}
int EnemyBehaviour::HorizontalVelocityParam() {
    return Params().HorizontalVelocity;
}
int EnemyBehaviour::ShootTriggerParam() {
    return Params().Attack;
}
int EnemyBehaviour::OnHittedTriggerParam() {
    return Params().OnHitted;
}
int EnemyBehaviour::OnDeadTriggerParam() {
    return Params().OnDead;
}
int EnemyBehaviour::HitReactionNumberParam() {
    return Params().HitReactionNumber;
}
int EnemyBehaviour::DeathNumberParam() {
    return Params().DeathNumber;
}
int EnemyBehaviour::IsDeadParam() {
    return Params().IsDead;
}

void EnemyBehaviour::Awake() {
    EntityPathfinder::Awake();
    _animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    _controllerPhysics = gameObject().GetComponentInChildren<ControllerPhysics>(true);
    _ragdoll = gameObject().GetComponentInChildren<RagdollController>(true);
    _player = engine::FindObjectOfType<PlayerBehaviour>();
    _taskManager = TaskManager();
    _targetDisappearSubscription =
        OnTargetDisappear.Subscribe([this] { OnRequiredRemoveAttacker(); }, this);
    if (_stats)
        _diedSubscription = _stats->OnDied.Subscribe([this] { OnRequiredRemoveAttacker(); }, this);
}

void EnemyBehaviour::OnDestroy() {
    OnTargetDisappear.Unsubscribe(_targetDisappearSubscription);
    if (_stats) {
        _stats->OnDied.Unsubscribe(_diedSubscription);
        _stats->OnDamageTaken.Unsubscribe(_hitSubscription);
        _stats->OnDied.Unsubscribe(_deathSubscription);
    }
    OnRequiredRemoveAttacker();
    EntityPathfinder::OnDestroy();
}

void EnemyBehaviour::OnDisable() {
    // Deactivation stops the slow-down routines before they give their shares back; a pooled
    // enemy would otherwise come back slowed for good.
    if (_slowDownShares != 0) SetSpeedMultiplier(SpeedMultiplyer() + _slowDownShares);
    // The shares just returned must be forgotten, or the next deactivation would add them again:
    // 0.25 plus 0.75 makes 1, a repeat would make 1.75.
    _slowDownShares = 0;
    EntityPathfinder::OnDisable();
}

void EnemyBehaviour::Update() {
    EntityPathfinder::Update();
    _taskManager.UpdateTasks(engine::Time::deltaTime());
}

// Cached in a mutable field; a failed search is not remembered, so it is repeated at each call
// until a player is found.
PlayerBehaviour* EnemyBehaviour::Player() const {
    // Scenes may build the player after the enemies.
    if (!_player) _player = engine::FindObjectOfType<PlayerBehaviour>();
    return _player.get();
}

HumanBehaviour* EnemyBehaviour::CurrentHuman() const {
    return _currentHuman.get();
}

void EnemyBehaviour::TakeDamage(const AttackInfo& info) {
    PlayerBehaviour* player = Player();
    int n = player && player->Aim() ? player->Aim()->DeadAllyCount() : 0;
    // The allies' shares add up rather than compound: 10 damage with 2 dead allies becomes 10 + 10
    // * 2 * 0.2 = 14. Without a player or its Aim(), n is 0 and the amount is unchanged.
    float damage = info.Damage() + info.Damage() * static_cast<float>(n) * PlayerDamageScaling;
    bool critical = info.IsCritical() && !IgnoreCriticalDamage;
    EntityBehaviour::TakeDamage(AttackInfo(damage, info.Attacker(), critical));
    // A hit that killed leaves the corpse without a target: it must not claim a slot on its
    // killer, which nothing would give back until the body is reused.
    bool dead = _stats && _stats->IsDead();
    if (!TargetExist() && CanFindTarget && !dead) SetTarget(info.Attacker());
}

// The old slot is released before the new one is claimed, so choosing the same human again leaves
// this enemy with one claim, not two. The cast gives null for a null or non-human target, and then
// no slot is held.
void EnemyBehaviour::SetTarget(EntityBehaviour* target) {
    EntityPathfinder::SetTarget(target);
    if (HumanBehaviour* h = _currentHuman.get()) h->RemoveAttacker(this);
    _currentHuman = dynamic_cast<HumanBehaviour*>(target);
    if (HumanBehaviour* h = _currentHuman.get()) h->AddAttacker(this);
}

void EnemyBehaviour::OnRequiredRemoveAttacker() {
    if (HumanBehaviour* h = _currentHuman.get()) h->RemoveAttacker(this);
    _currentHuman.reset();
}

// anyHuman notes a human in range even when CanBeAttacked refuses, while best keeps the nearest
// one that accepts. With one refusing at 2 units and one accepting at 6, both in range, the
// farther is returned; if both refuse, the player is.
HumanBehaviour* EnemyBehaviour::GetHuman(float range) const {
    if (!CanFindTarget) return nullptr;
    const engine::Vector3 position = transform().position();
    bool anyHuman = false;
    HumanBehaviour* best = nullptr;
    float bestDistance = 0;
    for (EntityBehaviour* e : GetEnemiesAround(position, range, GameConstants::AllyMask())) {
        auto* h = dynamic_cast<HumanBehaviour*>(e);
        if (!h) continue;
        anyHuman = true;
        if (!h->CanBeAttacked()) continue;
        float d = glm::length(h->transform().position() - position);
        if (!best || d < bestDistance) {
            best = h;
            bestDistance = d;
        }
    }
    if (best) return best;
    // Every human in reach is fully claimed: the player is taken anyway.
    return anyHuman ? Player() : nullptr;
}

void EnemyBehaviour::MoveToPoint(const engine::Vector3& point, float speed) {
    EntityPathfinder::MoveToPoint(point, speed * SpeedMultiplyer());
    UpdateMovementAnimation();
}

void EnemyBehaviour::MoveInDirection(const engine::Vector3& direction, float speed) {
    EntityPathfinder::MoveInDirection(direction, speed * SpeedMultiplyer());
    UpdateMovementAnimation();
}

void EnemyBehaviour::UpdateMovementAnimation() {
    if (!_animator) return;
    const float dt = engine::Time::deltaTime();
    engine::Vector3 d = GetAnimatorMovementDirection(MoveDirection(), 0);
    _animator->SetFloat(Params().ForwardVelocity, d.z, _smoothMovement, dt);
    _animator->SetFloat(Params().HorizontalVelocity, d.x, _smoothMovement, dt);
    // The blend value is 0 at rest, reaches 0.5 at walking speed and 1 at running speed, and stays
    // 1 above that. With the defaults, speed 1 gives 0.25 and speed 4 gives 0.9. Testing for 0
    // first also avoids 0 / 0 when _walkingSpeedAnim is 0.
    float v = CurrentSpeed();
    float m;
    if (v == 0)
        m = 0;
    else if (v <= _walkingSpeedAnim)
        m = 0.5f * v / _walkingSpeedAnim;
    else if (v <= _runningSpeedAnim)
        m = 0.5f * v / _runningSpeedAnim + 0.5f;
    else
        m = 1;
    _animator->SetFloat(Params().VelocityMagnitude, m, _smoothMovement, dt);
}

void EnemyBehaviour::ResetMovementParam() {
    EntityPathfinder::ResetMovementParam();
    if (!_animator) return;
    const float dt = engine::Time::deltaTime();
    _animator->SetFloat(Params().ForwardVelocity, 0, _smoothMovement, dt);
    _animator->SetFloat(Params().HorizontalVelocity, 0, _smoothMovement, dt);
    _animator->SetFloat(Params().VelocityMagnitude, 0, _smoothMovement, dt);
}

void EnemyBehaviour::ProcessDeath() {
    EntityPathfinder::ProcessDeath();
    if (!_animator) return;
    _animator->SetFloat(Params().DeathNumber, static_cast<float>(engine::Random::Range(0, 2)));
    _animator->SetTrigger(Params().OnDead);
    _animator->SetBool(Params().IsDead, true);
}

void EnemyBehaviour::TakeRecoil(const engine::Vector3& direction) {
    engine::Vector3 f =
        _controllerPhysics ? _controllerPhysics->ForceVelocity() : engine::Vector3(0);
    // Only the part of the recoil that the running push lacks; nothing once that push is at
    // least as strong (a longer-than-limit clamp would push backwards there).
    float length = glm::length(direction);
    // The new push fills the gap up to the recoil's strength: strength 5 against a running push of
    // 2 leaves 3, so direction is scaled by 0.6; against 6 nothing is added. Lengths are compared,
    // not directions. The reaction animation plays either way.
    float limit = length - glm::length(f);
    engine::Vector3 push(0);
    if (limit > 0 && length > 0) push = limit < length ? direction * (limit / length) : direction;
    PlayHitReaction();
    if (_controllerPhysics) _controllerPhysics->AddForce(push);
}

void EnemyBehaviour::TakeSlowDown(float time, float strength) {
    StartCoroutine(StartSlowDown(time, strength));
}

// Takes a share off the multiplier and later adds the same amount back instead of dividing, so
// overlapping slow-downs may end in either order and a strength of 0 can be undone. From 1, a
// strength of 0.5 takes 0.5; a second 0.5 takes 0.25 of what is left. When the first ends the
// multiplier is 0.75, and when the second ends it is 1 again.
engine::Routine EnemyBehaviour::StartSlowDown(float time, float strength) {
    float m = SpeedMultiplyer();
    SetSpeedMultiplier(m * strength);
    float delta = m - SpeedMultiplyer();
    _slowDownShares += delta;
    co_await engine::WaitSeconds(time);
    _slowDownShares -= delta;
    SetSpeedMultiplier(SpeedMultiplyer() + delta);
}

namespace {
// The target is looked up after the wait: the hit falls on whoever is the target then, and is
// dropped if there is none or the striker has died.
engine::Routine ApplyDamageDeleyed(EnemyBehaviour& striker, float damage, float deley) {
    co_await engine::WaitSeconds(deley);
    EntityStats* stats = striker.Stats();
    if (!striker.TargetExist() || (stats && stats->IsDead())) co_return;
    striker.Target()->TakeDamage(AttackInfo(damage, &striker, false));
}
}  // namespace

void EnemyBehaviour::DescribePools(PoolNeeds& needs) const {
    needs.asked.push_back({"BloodFX", ""});
}

// Needs a target when called, since the effect takes its position at once; the blood shows
// immediately while the damage waits deley seconds.
void EnemyBehaviour::StrikeTarget(float damage, float deley) {
    if (_animator) _animator->SetTrigger(ShootTriggerParam());
    // Owned by this component: deactivation or destruction stops the pending hit.
    StartCoroutine(ApplyDamageDeleyed(*this, damage, deley));
    if (ObjectPooler* pool = ObjectPooler::Instance)
        pool->SpawnEffectFromPool("BloodFX", Target()->transform().position(),
                                  engine::IdentityRotation());
}

// Needs a target. A walking enemy faces along its path, a standing one faces the target with y
// removed, so it turns without tilting. The distance is measured again before the strike so that
// this frame's step counts. attackTimer is not reset here: attackTask must do that, or the timer
// stays finished and the next call in range schedules a strike again.
void EnemyBehaviour::ChaseAndAttack(float speed, MyTimer& attackTimer, float attackRange,
                                    std::function<void()> attackTask) {
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 targetPosition = Target()->transform().position();
    float d = glm::length(targetPosition - transform().position());
    engine::Vector3 facing;
    if (d > StopDistance) {
        PathfindingMove(speed);
        facing = MoveDirection();
    } else {
        facing = engine::Mathf::Normalized(
            Vector3Extension::ExcludeY(targetPosition - transform().position()));
    }
    TransformExtensions::LookInDirection(transform(), facing, TurnSpeed * dt);
    attackTimer.Tick(dt);
    if (attackTimer.Finished() &&
        glm::length(targetPosition - transform().position()) <= attackRange)
        _taskManager.AddTask("Attack", AttackTaskTime, std::move(attackTask));
}

void EnemyBehaviour::RescanTarget(StopWatch& watch, float updateTime, float range) {
    if (!watch.Check(updateTime)) return;
    watch.Reset();
    // An empty scan releases the slot but leaves the old target in place, so Target() is asked
    // again below instead of relying on GetHuman's result. The comparison there avoids setting the
    // same pathfinding target twice.
    SetTarget(GetHuman(range));
    if (EntityBehaviour* t = Target(); t && PathfindingTarget() != &t->transform())
        SetPathfindingTarget(&t->transform());
}

void EnemyBehaviour::SubscribeHitAndDeath(std::function<void()> onHit,
                                          std::function<void()> onDeath) {
    if (!_stats) return;
    _hitSubscription = _stats->OnDamageTaken.Subscribe(std::move(onHit), this);
    _deathSubscription = _stats->OnDied.Subscribe(std::move(onDeath), this);
}

// The timers are touched only when a reaction starts, so a flurry of hits cannot postpone the
// strike more than once per period.
bool EnemyBehaviour::BeginHitReaction(MyTimer& hitReactionTimer, MyTimer* attackTimer) {
    if (!hitReactionTimer.Finished()) return false;
    if (attackTimer) attackTimer->Reset();
    hitReactionTimer.Reset();
    return true;
}

void EnemyBehaviour::PlayHitReaction(std::optional<int> number) {
    if (!_animator) return;
    int n = number ? *number : engine::Random::Range(0, 2);
    _animator->SetFloat(Params().HitReactionNumber, static_cast<float>(n));
    _animator->SetTrigger(Params().OnHitted);
}

void EnemyBehaviour::TriggerDeath() {
    gameObject().SetLayer(0);
    if (_controller) _controller->SetEnabled(false);
    if (auto* first = gameObject().GetComponent<engine::Collider>()) first->SetEnabled(false);
    if (!_animator) return;
    _animator->SetFloat(Params().DeathNumber, static_cast<float>(engine::Random::Range(0, 2)));
    _animator->SetTrigger(Params().OnDead);
}

// A subclass that wants another layer must set it after this call. Without a player, the target
// and the path from before are left as they were.
void EnemyBehaviour::ReviveChasingPlayer() {
    if (_stats) _stats->ResetHealth();
    if (PlayerBehaviour* player = Player()) {
        SetTarget(player);
        SetPathfindingTarget(&player->transform());
    }
}

void EnemyBehaviour::RespawnChasingPlayer() {
    ReviveChasingPlayer();
    if (_ragdoll) _ragdoll->DisablePuppet();
}

}  // namespace game
