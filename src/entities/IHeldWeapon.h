#pragma once
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// What a human needs to know of the weapon in its hands. The weapons build on the entities,
// so the shooting component answers through this view rather than being known by type.
class IHeldWeapon {
public:
    virtual ~IHeldWeapon() = default;
    // The held weapon's object, none when empty-handed.
    virtual engine::GameObject* HeldWeaponObject() const = 0;
    // The factor the held weapon puts on its holder's walking speed (1 when empty-handed).
    virtual float HeldWeaponSpeedMultiplier() const = 0;
    // The held weapon's name ("Railgun"); empty when empty-handed.
    virtual std::string_view HeldWeaponName() const = 0;
    // Whether the held weapon is a melee one (a bat).
    virtual bool HoldsMeleeWeapon() const = 0;
};

}  // namespace game
