#pragma once
// The identity of a weapon in the shop, the save store and the bonus display. The member names
// are the weapon keys of the save store, so they must never be renamed.
#include <array>
#include <string_view>

#include "platform/data/EnumNames.h"

namespace game {

enum class UsableWeapon {
    Rifle = 0,
    Railgun = 1,
    Bat = 2,
    BonusGun = 3,
    Minigun = 4,
    Rocket = 5,
    Crossbow = 6,
    Tesla = 7
};

inline constexpr std::array<UsableWeapon, 8> AllUsableWeapons{
    UsableWeapon::Rifle,   UsableWeapon::Railgun, UsableWeapon::Bat,      UsableWeapon::BonusGun,
    UsableWeapon::Minigun, UsableWeapon::Rocket,  UsableWeapon::Crossbow, UsableWeapon::Tesla};

// The member's name; empty for a value that is not a member.
constexpr std::string_view ToString(UsableWeapon weapon) {
    switch (weapon) {
        case UsableWeapon::Rifle:
            return "Rifle";
        case UsableWeapon::Railgun:
            return "Railgun";
        case UsableWeapon::Bat:
            return "Bat";
        case UsableWeapon::BonusGun:
            return "BonusGun";
        case UsableWeapon::Minigun:
            return "Minigun";
        case UsableWeapon::Rocket:
            return "Rocket";
        case UsableWeapon::Crossbow:
            return "Crossbow";
        case UsableWeapon::Tesla:
            return "Tesla";
    }
    return {};
}

}  // namespace game

HB_ENUM_NAMES(game::UsableWeapon, "Rifle", "Railgun", "Bat", "BonusGun", "Minigun", "Rocket",
              "Crossbow", "Tesla")
