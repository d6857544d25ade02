/*
 * Exposes a shop entry's weapon, data and extra damage to reflection, and on waking logs an error
 * when the data is absent or names another weapon.
 */
#include "menus/InventoryWeaponUI.h"

#include "combat/WeaponData.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/services/Log.h"

namespace game {

HB_REGISTER(InventoryWeaponUI)

void InventoryWeaponUI::Reflect(engine::Reflector<InventoryWeaponUI>& r) {
    r.Field(HB_FIELD(AdditionalDamage)).Field(HB_FIELD(_weapon)).Field(HB_FIELD(_data));
}

// Only reports: neither case changes the entry or keeps it from waking. The null test must come
// first because the second branch reads _data.
void InventoryWeaponUI::Awake() {
    // Equipping stores the entry's weapon and buying marks the data's; the two must agree.
    if (!_data)
        engine::Log::Errorf("The shop entry '{}' has no weapon data; give it its weapon's asset.",
                            gameObject().name());
    else if (_data->Name() != _weapon)
        engine::Log::Errorf("The shop entry '{}' is {} but its data is {}; make them the same.",
                            gameObject().name(), ToString(_weapon), ToString(_data->Name()));
}

}  // namespace game
