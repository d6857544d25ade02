#pragma once
// A melee sweep: one chosen enemy takes the caller's full hit, every other enemy in the cone
// in front of the holder takes a share that falls off with the angle, and everything in the
// cone is knocked back and slowed.
#include "combat/WeaponObject.h"

namespace game {

class BatWeaponObject : public WeaponObject {
    HB_REFLECT(BatWeaponObject, WeaponObject)
public:
    DamageList GetEnemiesToDamage(const engine::Vector3& startPoint,
                                  const engine::Vector3& direction, int shootingMask,
                                  game::ShootResult& result) override;

private:
    float _attackRange = 90;  // degrees, full opening of the cone
    float _recoilStrength = 650;
    float _slowDownStrength = 0.75f;
};

}  // namespace game
