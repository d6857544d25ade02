#pragma once
// A pickup that arms the player with a stronger weapon for a while; the weapon held before
// comes back when the time is up.
#include "economy/ConsumableItem.h"
#include "platform/object/Object.h"

namespace game {

class WeaponObject;

class WeaponBonus : public ConsumableItem {
    HB_REFLECT(WeaponBonus, ConsumableItem)
public:
    WeaponObject* Weapon() const { return _weapon.get(); }
    float Time() const { return _time; }

protected:
    void HandleInterraction() override;

private:
    engine::Ref<WeaponObject> _weapon;  // normally kept inactive until picked up
    float _time = 10;                   // seconds
};

}  // namespace game
