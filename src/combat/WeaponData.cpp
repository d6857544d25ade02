/*
 * Registers WeaponData with the reflection system and lists its fields, from the weapon's name to
 * its animation type.
 */
#include "combat/WeaponData.h"

#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(WeaponData)

void WeaponData::Reflect(engine::Reflector<WeaponData>& r) {
    // A field added to WeaponData has to be chained here as well, or reflection does not see it.
    r.Field(HB_FIELD(_name))
        .Field(HB_FIELD(_damage))
        .Field(HB_FIELD(_fireRate))
        .Field(HB_FIELD(_attackRadius))
        .Field(HB_FIELD(_visionRadius))
        .Field(HB_FIELD(_critChance))
        .Field(HB_FIELD(_aimDeley))
        .Field(HB_FIELD(_startShootingDeley))
        .Field(HB_FIELD(_applyDamageDeley))
        .Field(HB_FIELD(_speedMultiplier))
        .Field(HB_FIELD(_knockbakStrength))
        .Field(HB_FIELD(_price))
        .Field(HB_FIELD(_type));
}

}  // namespace game
