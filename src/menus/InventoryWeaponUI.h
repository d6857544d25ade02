#pragma once
// One entry of the shop's carousel: the weapon it stands for and the weapon's data.
#include "economy/UsableWeapon.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace game {

class WeaponData;

class InventoryWeaponUI : public engine::Component {
    HB_REFLECT(InventoryWeaponUI, engine::Component)
public:
    float AdditionalDamage = 0;  // added to the shown damage figure only

    UsableWeapon Weapon() const { return _weapon; }
    const WeaponData* Data() const { return _data; }
    // For an entry made in code (the shop's copy of its template), before it wakes.
    void Assign(UsableWeapon weapon, const WeaponData* data) {
        _weapon = weapon;
        _data = data;
    }

protected:
    void Awake() override;

private:
    UsableWeapon _weapon = UsableWeapon::Rifle;
    const WeaponData* _data = nullptr;
};

}  // namespace game
