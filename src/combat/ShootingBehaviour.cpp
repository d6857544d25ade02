/*
 * Holds one weapon, limits how often it fires and passes on what it hit. Shoot asks the weapon for
 * its targets, stores the outcome here and on the weapon, then raises the events. The flag
 * _deleyOver gates firing: StartFireDeley clears it and the end of the FireDeley routine sets it
 * again. SetWeapon also starts a fire period, so a swap and a shot share the same gate.
 */
#include "combat/ShootingBehaviour.h"

#include <memory>

#include "combat/WeaponData.h"
#include "entities/EntityBehaviour.h"
#include "entities/HumanBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"

namespace game {

HB_REGISTER(ShootingBehaviour)

void ShootingBehaviour::Reflect(engine::Reflector<ShootingBehaviour>& r) {
    r.Field(HB_FIELD(_shootingMask)).Field(HB_FIELD(_weapon));
}

void ShootingBehaviour::Awake() {
    if (auto* human = gameObject().GetComponent<HumanBehaviour>()) human->SetShooting(this, this);
}

engine::GameObject* ShootingBehaviour::HeldWeaponObject() const {
    WeaponObject* w = _weapon.get();
    return w ? &w->gameObject() : nullptr;
}

float ShootingBehaviour::HeldWeaponSpeedMultiplier() const {
    WeaponObject* w = _weapon.get();
    return w && w->Data() ? w->Data()->SpeedMultiplier() : 1.0f;
}

std::string_view ShootingBehaviour::HeldWeaponName() const {
    WeaponObject* w = _weapon.get();
    return w && w->Data() ? ToString(w->Data()->Name()) : std::string_view{};
}

bool ShootingBehaviour::HoldsMeleeWeapon() const {
    WeaponObject* w = _weapon.get();
    return w && w->Data() && w->Data()->Type() == WeaponType::Bat;
}

// The old weapon is released before the new one is equipped, and listeners are told only once
// _weapon holds the new one. Null empties the hand.
void ShootingBehaviour::SetWeapon(WeaponObject* weapon, EntityBehaviour* owner) {
    if (WeaponObject* old = _weapon.get()) old->Unequip();
    _weapon = weapon;
    if (weapon) weapon->Equip(owner, this);
    OnWeaponChanged.Raise();
    // A new weapon has to wait out its own period before the first shot. A period already running
    // is left alone, because with two routines the first to end would allow firing while the other
    // still waits.
    if (_deleyOver) StartFireDeley();
}

DamageList ShootingBehaviour::Shoot(const engine::Vector3& direction, bool useDeley) {
    if (!_deleyOver) return std::nullopt;
    WeaponObject* weapon = _weapon.get();
    if (!weapon) return std::nullopt;
    if (useDeley) StartFireDeley();
    const WeaponData* data = weapon->Data();
    engine::Vector3 start = data && data->Type() == WeaponType::Bat
                                ? transform().position()
                                : weapon->ShootPoint().position();
    game::ShootResult result;
    DamageList targets = weapon->GetEnemiesToDamage(start, direction, _shootingMask, result);
    // Both copies are written before either event is raised, so listeners on the weapon and on the
    // holder read this shot's outcome, not the previous one.
    _shootResult = result;
    weapon->ShootResult = result;
    weapon->OnShoot.Raise();
    OnShoot.Raise();
    return targets;
}

// Heights are dropped before comparing: a look of (0, 0, 1) and a target offset of (1, 5, 1) are
// 45 degrees apart, however high the target stands.
bool ShootingBehaviour::CheckShootAngle(const engine::Vector3& look,
                                        const engine::Vector3& toTarget, float maxAngle) {
    engine::Vector3 a(look.x, 0, look.z), b(toTarget.x, 0, toTarget.z);
    // A tiny tolerance so that exactly maxAngle, computed through acos, still agrees.
    return engine::Mathf::Angle(a, b) <= maxAngle + 1e-4f;
}

void ShootingBehaviour::SetShootResult(const game::ShootResult& result) {
    _shootResult = result;
    if (WeaponObject* w = _weapon.get()) w->ShootResult = result;
}

// FireRate is used as the length of the period in seconds, not as shots per second: 0.5 allows
// about two shots a second.
void ShootingBehaviour::StartFireDeley() {
    WeaponObject* weapon = _weapon.get();
    float seconds = weapon && weapon->Data() ? weapon->Data()->FireRate() : 0;
    // An inactive holder runs no routines; a period that could never end is not started.
    if (!gameObject().activeInHierarchy()) return;
    // Cleared before the routine starts, so the routine's end is the later write and leaves the
    // flag true.
    _deleyOver = false;
    StartCoroutine(FireDeley(seconds));
}

engine::Routine ShootingBehaviour::FireDeley(float seconds) {
    // The period ends when the routine does, however it ends: after the wait, or stopped by
    // the holder's deactivation (which otherwise would leave the holder unable to fire).
    struct EndPeriod {
        ShootingBehaviour* self;
        std::weak_ptr<const void> life;
        ~EndPeriod() {
            // The routine may be torn down after its component is gone; the expired token then
            // prevents a write through a dangling pointer.
            if (!life.expired()) self->_deleyOver = true;
        }
    } endPeriod{this, lifeToken()};
    co_await engine::WaitSeconds(seconds);
}

}  // namespace game
