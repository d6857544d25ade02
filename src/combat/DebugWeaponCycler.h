#pragma once
// For trying the weapons out in practice scenes: Tab (or Q) puts the next of the holder's
// weapon objects in its hand. Levels equip the saved weapon instead and never switch.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

class EntityBehaviour;
class ShootingBehaviour;
class WeaponObject;

class DebugWeaponCycler : public engine::Component {
    HB_REFLECT(DebugWeaponCycler, engine::Component)
public:
    // The holder's weapon objects, inactive ones included, in hierarchy order.
    const std::vector<engine::Ref<WeaponObject>>& Weapons() const { return _weapons; }
    // Puts the next weapon in the hand (wrapping round).
    void Next();

protected:
    void Start() override;
    void Update() override;

private:
    void Hold(WeaponObject* weapon);

    // Makes the shooting component's weapon the only active one and equips it properly, as
    // a level's weapon changer would.
    bool _equipOnStart = true;

    EntityBehaviour* _owner = nullptr;
    ShootingBehaviour* _shooting = nullptr;
    std::vector<engine::Ref<WeaponObject>> _weapons;
};

}  // namespace game
