#pragma once
// A piercing beam: reports up to _castCount living targets along a 40-unit line, through
// walls, nearest first as the all-hits query orders them.
#include "combat/WeaponObject.h"

namespace game {

class LasergunWeaponObject : public WeaponObject {
    HB_REFLECT(LasergunWeaponObject, WeaponObject)
public:
    static constexpr float BeamLength = 40;

    DamageList GetEnemiesToDamage(const engine::Vector3& startPoint,
                                  const engine::Vector3& direction, int shootingMask,
                                  game::ShootResult& result) override;

private:
    int _castCount = 3;  // most targets one beam reports
};

}  // namespace game
