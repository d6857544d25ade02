/*
 * Turns the reflected weapon list into a lookup by weapon kind, switching the objects off as it
 * goes, then switches on the one stored in the preferences and hands it to the shooting component.
 * All of this runs once, in Start, and the player found there is passed along as the weapon's
 * owner.
 */
#include "combat/PlayerWeaponChanger.h"

#include "combat/ShootingBehaviour.h"
#include "combat/WeaponObject.h"
#include "economy/SaveSystem.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/services/Log.h"
#include "platform/services/Preferences.h"

namespace game {

HB_REGISTER(PlayerWeaponChanger)

void PlayerWeaponChanger::Reflect(engine::Reflector<PlayerWeaponChanger>& r) {
    r.Field(HB_FIELD(_weapons));
}

void PlayerWeaponChanger::Start() {
    _player = gameObject().GetComponentInParent<PlayerBehaviour>();
    _shooting = gameObject().GetComponentInParent<ShootingBehaviour>();
    for (auto& ref : _weapons) {
        WeaponObject* weapon = ref.get();
        if (!weapon) continue;
        // emplace keeps the first entry and reports false for a second object of the same kind.
        // Objects ahead of the duplicate are already inactive by then.
        if (!_weaponsDictionary.emplace(weapon->Weapon(), weapon).second) {
            // Which of the two was meant cannot be known; equip nothing rather than guess.
            engine::Log::Errorf(
                "PlayerWeaponChanger on '{}': two weapon objects are {}; give each weapon one "
                "object. No weapon was equipped.",
                gameObject().name(), ToString(weapon->Weapon()));
            return;
        }
        weapon->gameObject().SetActive(false);
    }
    // With nothing saved, the key is 0, so the weapon whose enum value is 0 is the default.
    int key = engine::Preferences::Current().GetInt(SaveSystem::EquipedWeapon, 0);
    auto found = _weaponsDictionary.find(static_cast<UsableWeapon>(key));
    if (found == _weaponsDictionary.end()) {
        engine::Log::Errorf(
            "PlayerWeaponChanger on '{}': no weapon object for the saved weapon {}; the "
            "player keeps the scene's weapon.",
            gameObject().name(), key);
        return;
    }
    found->second->gameObject().SetActive(true);
    if (_shooting) _shooting->SetWeapon(found->second, _player);
}

}  // namespace game
