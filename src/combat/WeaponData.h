/*
 * Holds one weapon's tuning numbers as a read-only asset. Gameplay code reads them through the
 * getters, while values come in by two routes: reflection for asset files and WeaponDataAccess for
 * code. Both write the same private fields without checking ranges, so the units noted beside the
 * fields are the contract.
 */
#pragma once
// The numbers of one weapon, made by the designer as a data asset (data/assets/weapons/).
#include "combat/WeaponType.h"
#include "economy/UsableWeapon.h"
#include "platform/data/Asset.h"
#include "platform/data/Reflection.h"

namespace game {

class WeaponData : public engine::Asset {
    HB_REFLECT(WeaponData, engine::Asset)
public:
    UsableWeapon Name() const { return _name; }
    float Damage() const { return _damage; }
    float FireRate() const { return _fireRate; }
    float AttackRadius() const { return _attackRadius; }
    float VisionRadius() const { return _visionRadius; }
    float CritChance() const { return _critChance; }
    float AimDeley() const { return _aimDeley; }
    float StartShootingDeley() const { return _startShootingDeley; }
    float ApplyDamageDeley() const { return _applyDamageDeley; }
    float SpeedMultiplier() const { return _speedMultiplier; }
    float KnockbakStrength() const { return _knockbakStrength; }
    int Price() const { return _price; }
    // Nothing here ties the type to Name(): the two are set separately and both start as Rifle.
    WeaponType Type() const { return _type; }

private:
    // Lets the helper below write the private fields, so the class itself needs no setters.
    friend struct WeaponDataAccess;
    UsableWeapon _name = UsableWeapon::Rifle;
    float _damage = 0;
    float _fireRate = 0;            // seconds between two shots of one holder
    float _attackRadius = 0;        // world units
    float _visionRadius = 0;        // world units
    float _critChance = 0;          // 0..100
    float _aimDeley = 0;            // seconds
    float _startShootingDeley = 0;  // seconds
    float _applyDamageDeley = 0;    // seconds
    float _speedMultiplier = 1;
    // Starts at 1 like the speed multiplier, while the other numbers start at 0.
    float _knockbakStrength = 1;
    int _price = 0;  // silver
    WeaponType _type = WeaponType::Rifle;
};

// Weapon numbers made in code (tests and tools); scene data goes through the asset files.
struct WeaponDataAccess {
    // These defaults mirror the initialisers in WeaponData, so an untouched Values describes a
    // freshly made asset. Change both together.
    struct Values {
        UsableWeapon name = UsableWeapon::Rifle;
        float damage = 0, fireRate = 0, attackRadius = 0, visionRadius = 0, critChance = 0;
        float aimDeley = 0, startShootingDeley = 0, applyDamageDeley = 0;
        float speedMultiplier = 1, knockbakStrength = 1;
        int price = 0;
        WeaponType type = WeaponType::Rifle;
    };
    // Overwrites the whole asset, not just the values the caller filled in: passing only damage =
    // 10 also puts fireRate back to 0 and the name back to Rifle. A new field needs a line here
    // too.
    static void Set(WeaponData& d, const Values& v) {
        d._name = v.name;
        d._damage = v.damage;
        d._fireRate = v.fireRate;
        d._attackRadius = v.attackRadius;
        d._visionRadius = v.visionRadius;
        d._critChance = v.critChance;
        d._aimDeley = v.aimDeley;
        d._startShootingDeley = v.startShootingDeley;
        d._applyDamageDeley = v.applyDamageDeley;
        d._speedMultiplier = v.speedMultiplier;
        d._knockbakStrength = v.knockbakStrength;
        d._price = v.price;
        d._type = v.type;
    }
};

}  // namespace game
