#include "combat/WeaponData.h"

#include "platform/ReflectionBuilder.h"

namespace game {

HB_REGISTER(WeaponData)

void WeaponData::Reflect(engine::Reflector<WeaponData>& r) {
    r.Field("_name", &WeaponData::_name)
        .Field("_damage", &WeaponData::_damage)
        .Field("_fireRate", &WeaponData::_fireRate)
        .Field("_attackRadius", &WeaponData::_attackRadius)
        .Field("_visionRadius", &WeaponData::_visionRadius)
        .Field("_critChance", &WeaponData::_critChance)
        .Field("_aimDeley", &WeaponData::_aimDeley)
        .Field("_startShootingDeley", &WeaponData::_startShootingDeley)
        .Field("_applyDamageDeley", &WeaponData::_applyDamageDeley)
        .Field("_speedMultiplier", &WeaponData::_speedMultiplier)
        .Field("_knockbakStrength", &WeaponData::_knockbakStrength)
        .Field("_price", &WeaponData::_price)
        .Field("_type", &WeaponData::_type);
}

}  // namespace game
