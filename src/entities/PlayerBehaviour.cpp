/*
 * Turns the drag vector into a walk each frame, heals a point after each full period without
 * damage, and tests hits for a block before the base class applies them. Update reads PlayerInput
 * and calls this class's own MoveInDirection override, which is where the weapon factor comes in.
 * The heal timer ties damage to regeneration: the stats event resets it, Update ticks it.
 */
#include "entities/PlayerBehaviour.h"

#include "core/LevelStatus.h"
#include "entities/IUnblockableAttacker.h"
#include "entities/PlayerInput.h"
#include "platform/camera/CameraImpulse.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(PlayerBehaviour)

void PlayerBehaviour::Reflect(engine::Reflector<PlayerBehaviour>& r) {
    r.Field(HB_FIELD(_rangerPoint))
        .Field(HB_FIELD(_meleePoint))
        .Field(HB_FIELD(_heavyHitShare))
        .Field(HB_FIELD(_heavyHitShake));
}

void PlayerBehaviour::Awake() {
    HumanBehaviour::Awake();
    _input = gameObject().GetComponent<PlayerInput>();
    _healTimer = MyTimer(HealPeriod, 0, true);
    if (_stats)
        _damageSubscription = _stats->OnDamageTaken.Subscribe([this] { _healTimer.Reset(); }, this);
}

void PlayerBehaviour::OnDestroy() {
    // The subscribed lambda captures this, so it must not stay in the stats' event once the player
    // is gone.
    if (_stats) _stats->OnDamageTaken.Unsubscribe(_damageSubscription);
    HumanBehaviour::OnDestroy();
}

engine::Transform* PlayerBehaviour::RangerPoint() const {
    engine::GameObject* o = _rangerPoint.get();
    return o ? &o->transform() : nullptr;
}

engine::Transform* PlayerBehaviour::MeleePoint() const {
    engine::GameObject* o = _meleePoint.get();
    return o ? &o->transform() : nullptr;
}

void PlayerBehaviour::Update() {
    HumanBehaviour::Update();
    float dt = engine::Time::deltaTime();
    _taskManager.UpdateTasks(dt);
    // The tasks above advance even before the level starts or after death; walking and
    // regeneration do not.
    if (!LevelStatus::Started() || !_stats || _stats->IsDead()) return;
    if (_input && _input->GetTouchInput()) {
        engine::Vector2 a = _input->GetAxis();
        // With a _moveSpeed of 4 and an axis of length 0.5 this asks for 2; a weapon factor of 0.8
        // then makes it 1.6.
        MoveInDirection(engine::Vector3(a.x, 0, a.y), _moveSpeed * glm::length(a));
    }
    _healTimer.Tick(dt);
    if (_healTimer.Finished()) {
        _healTimer.Reset();
        _stats->Heal(1);
    }
}

float PlayerBehaviour::WeaponSpeedMultiplier() const {
    return _heldWeapon ? _heldWeapon->HeldWeaponSpeedMultiplier() : 1.0f;
}

void PlayerBehaviour::MoveInDirection(const engine::Vector3& direction, float speed) {
    HumanBehaviour::MoveInDirection(direction, speed * WeaponSpeedMultiplier());
}

void PlayerBehaviour::MoveToPoint(const engine::Vector3& point, float speed) {
    HumanBehaviour::MoveToPoint(point, speed * WeaponSpeedMultiplier());
}

bool PlayerBehaviour::Blocks(const AttackInfo& info) const {
    EntityBehaviour* attacker = info.Attacker();
    // A hit whose attacker is gone has no side to come from.
    if (!attacker || dynamic_cast<IUnblockableAttacker*>(attacker)) return false;
    if (!_heldWeapon || !_heldWeapon->HoldsMeleeWeapon()) return false;
    // At 60 degrees off the facing, an attacker 2 units away gives 1.0 and is blocked, while one
    // 1.5 units away gives 0.75 and is not.
    engine::Vector3 o = attacker->transform().position() - transform().position();
    o.y = 0;
    // Not normalised: the attacker's distance ahead along the facing, not an angle.
    return glm::dot(o, transform().forward()) > 0.96f;
}

void PlayerBehaviour::TakeDamage(const AttackInfo& info) {
    if (LevelStatus::Finished()) return;
    if (Blocks(info)) return;
    // Health is compared around the base call, so the jolt follows the health really lost. With a
    // maximum of 100 and a share of 0.08, that takes a loss of 8.
    const float before = _stats ? _stats->CurrentHealth() : 0;
    HumanBehaviour::TakeDamage(info);
    if (_stats && before - _stats->CurrentHealth() >= _heavyHitShare * _stats->MaxHealth())
        engine::CameraImpulse::Generate(transform().position(), _heavyHitShake, HeavyHitReach);
}

void PlayerBehaviour::ProcessDeath() {
    HumanBehaviour::ProcessDeath();
    ResetMovementParam();
}

}  // namespace game
