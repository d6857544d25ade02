/*
 * Keeps an entity's health and turns its changes into events. A hit that brings health to zero or
 * below leads from TakeDamage to Die, which notifies listeners and starts a delayed deactivation.
 * ResetHealth and BecomeMonster cancel that pending routine, so its handle is kept in
 * _deathRoutine.
 */
#include "entities/EntityStats.h"

#include <utility>

#include "core/GameConstants.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/services/Trace.h"

namespace game {

HB_REGISTER(EntityStats)

void EntityStats::Reflect(engine::Reflector<EntityStats>& r) {
    r.Field(HB_FIELD(_type))
        .Field(HB_FIELD(_objectType))
        .Field(HB_FIELD(_maxHealth))
        .Field(HB_FIELD(_disableTime));
    r.Method(HB_METHOD(InstaDeath));
    r.Method(HB_METHOD(ResetHealth));
    r.Method(HB_METHOD(Heal));
}

void EntityStats::Awake() {
    _currentHealth = _maxHealth;
}

void EntityStats::TakeDamage(float damage) {
    if (IsDead()) return;
    _currentHealth -= damage;
    engine::Trace::Write("damage", {{"who", gameObject().name()},
                                    {"by", _attackerName},
                                    {"weapon", _attackerWeapon},
                                    {"amount", damage},
                                    {"health", _currentHealth}});
    OnDamageTaken.Raise();
    // Measured against full health, not what is left: with a maximum of 100 and 30 remaining, a
    // hit of 40 kills without raising this. InstaDeath deals exactly the maximum and so does raise
    // it.
    if (damage >= _maxHealth) OnCritDamageTaken.Raise();
    if (_currentHealth <= 0) Die();
}

void EntityStats::TakeDamageFrom(float damage, std::string_view attacker, std::string_view weapon) {
    // The previous names are put back afterwards, so a nested call does not erase the outer
    // attacker before its death is traced. The views own nothing; the caller's strings must
    // outlive the call.
    std::string_view outer = std::exchange(_attackerName, attacker);
    std::string_view outerWeapon = std::exchange(_attackerWeapon, weapon);
    TakeDamage(damage);
    _attackerName = outer;
    _attackerWeapon = outerWeapon;
}

void EntityStats::Die() {
    engine::Trace::Write("death", {{"who", gameObject().name()}, {"by", _attackerName}});
    OnDied.Raise();
    OnDiedCB.Raise(this);
    _deathRoutine = StartCoroutine(DeathRoutine(_disableTime));
}

engine::Routine EntityStats::DeathRoutine(float delay) {
    co_await engine::WaitSeconds(delay);
    gameObject().SetActive(false);
}

void EntityStats::Heal(float amount) {
    if (IsDead()) return;
    float h = _currentHealth + amount;
    _currentHealth = h < 0 ? 0 : (h > _maxHealth ? _maxHealth : h);
    OnHealed.Raise();
}

void EntityStats::ResetHealth() {
    _currentHealth = _maxHealth;
    OnHealthReseted.Raise();
    // Otherwise the old delay would run out and deactivate the revived entity.
    if (_deathRoutine) {
        StopCoroutine(_deathRoutine);
        _deathRoutine = {};
    }
}

void EntityStats::BecomeMonster() {
    if (_deathRoutine) {
        StopCoroutine(_deathRoutine);
        _deathRoutine = {};
    }
    // The maximum changes too, so a later ResetHealth restores 75.
    _currentHealth = _maxHealth = 75;
    _type = EntityType::Enemy;
    gameObject().SetLayer(GameConstants::EnemyLayerIndex);
    OnBecameMonster.Raise();
}

}  // namespace game
