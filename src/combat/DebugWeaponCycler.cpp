/*
 * Cycles the holder's weapon objects from the keyboard, keeping one of them active at a time.
 * Start collects the weapons under the shooting component's object, inactive ones included, and
 * Next walks that list from the weapon now held. Both switch through Hold, which needs a shooting
 * component, so each checks for one first.
 */
#include "combat/DebugWeaponCycler.h"

#include <algorithm>

#include "combat/ShootingBehaviour.h"
#include "combat/WeaponObject.h"
#include "entities/EntityBehaviour.h"
#include "platform/data/EnumNames.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/input/Keyboard.h"
#include "platform/services/Log.h"

namespace game {

HB_REGISTER(DebugWeaponCycler)

void DebugWeaponCycler::Reflect(engine::Reflector<DebugWeaponCycler>& r) {
    r.Field(HB_FIELD(_equipOnStart));
    r.Method(HB_METHOD(Next));
}

void DebugWeaponCycler::Start() {
    _owner = gameObject().GetComponentInParent<EntityBehaviour>();
    _shooting = gameObject().GetComponentInParent<ShootingBehaviour>();
    engine::GameObject& holder = _shooting ? _shooting->gameObject() : gameObject();
    for (WeaponObject* w : holder.GetComponentsInChildren<WeaponObject>(true))
        _weapons.emplace_back(w);
    if (_equipOnStart && _shooting && _shooting->Weapon()) Hold(_shooting->Weapon());
}

void DebugWeaponCycler::Update() {
    if (engine::Keyboard::WasPressed(engine::Key::Tab) ||
        engine::Keyboard::WasPressed(engine::Key::Q))
        Next();
}

void DebugWeaponCycler::Next() {
    if (!_shooting || _weapons.empty()) return;
    WeaponObject* held = _shooting->Weapon();
    auto it = std::find_if(_weapons.begin(), _weapons.end(),
                           [held](const engine::Ref<WeaponObject>& w) { return w.get() == held; });
    // A held weapon that is not in the list starts the walk at the last slot, so the first step
    // wraps to the first entry: with three weapons, (2 + 1) % 3 = 0.
    std::size_t start = it == _weapons.end() ? _weapons.size() - 1
                                             : static_cast<std::size_t>(it - _weapons.begin());
    // Destroyed weapon objects are skipped.
    for (std::size_t step = 1; step <= _weapons.size(); ++step) {
        WeaponObject* next = _weapons[(start + step) % _weapons.size()].get();
        if (!next || next == held) continue;
        Hold(next);
        if (next->Data())
            engine::Log::Debugf("Holding the {}.", engine::EnumName(next->Data()->Name()));
        return;
    }
}

// Switches the others off before activating and equipping the new one. The weapon need not be in
// the list, but it must not be null.
void DebugWeaponCycler::Hold(WeaponObject* weapon) {
    for (auto& w : _weapons)
        if (WeaponObject* o = w.get(); o && o != weapon) o->gameObject().SetActive(false);
    weapon->gameObject().SetActive(true);
    _shooting->SetWeapon(weapon, _owner);
}

}  // namespace game
