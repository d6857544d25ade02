#pragma once
// Puts the weapon the shop saved as equipped into the player's hand on the level's first frame.
// There is no other switching in a level, apart from timed bonus weapons.
#include <map>
#include <vector>

#include "economy/UsableWeapon.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class PlayerBehaviour;
class ShootingBehaviour;
class WeaponObject;

class PlayerWeaponChanger : public engine::Component {
    HB_REFLECT(PlayerWeaponChanger, engine::Component)

protected:
    void Start() override;

private:
    std::vector<engine::Ref<WeaponObject>> _weapons;  // every weapon object in the hand
    PlayerBehaviour* _player = nullptr;
    ShootingBehaviour* _shooting = nullptr;
    std::map<UsableWeapon, WeaponObject*> _weaponsDictionary;
};

}  // namespace game
