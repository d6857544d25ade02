#pragma once
// Health of anything that can be hit: decides when it dies and tells the rest of the game
// about hits, deaths, heals and revivals.
#include <string_view>

#include "entities/EntityType.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/time/Event.h"
#include "platform/time/Routine.h"

namespace game {

class EntityStats : public engine::Component {
    HB_REFLECT(EntityStats, engine::Component)
public:
    engine::Event<> OnDamageTaken;
    engine::Event<> OnDied;
    engine::Event<> OnHealed;
    engine::Event<> OnHealthReseted;
    engine::Event<> OnCritDamageTaken;
    engine::Event<> OnBecameMonster;
    engine::Event<EntityStats*> OnDiedCB;

    EntityType Type() const { return _type; }
    game::ObjectType ObjectType() const { return _objectType; }
    float MaxHealth() const { return _maxHealth; }
    float CurrentHealth() const { return _currentHealth; }
    virtual bool IsDead() const { return _currentHealth <= 0; }

    virtual void TakeDamage(float damage);
    // TakeDamage on behalf of a named attacker, whose name the trace records.
    void TakeDamageFrom(float damage, std::string_view attacker, std::string_view weapon = {});
    void Heal(float amount);
    // Full health again and any pending deactivation cancelled; works on the dead too.
    void ResetHealth();
    // Turns the entity into a 75-point enemy (a head crab took it over).
    void BecomeMonster();
    void SetDisableTime(float time) { _disableTime = time; }
    void InstaDeath() { TakeDamage(_maxHealth); }

protected:
    void Awake() override;
    virtual void Die();
    engine::Routine DeathRoutine(float delay);

    EntityType _type = EntityType::Player;
    game::ObjectType _objectType = game::ObjectType::Human;
    float _maxHealth = 1;
    float _disableTime = 0;  // seconds between death and deactivation
    engine::RoutineHandle _deathRoutine;
    float _currentHealth = 1;
    std::string_view _attackerName;    // set only while TakeDamageFrom runs
    std::string_view _attackerWeapon;  // likewise
};

}  // namespace game
