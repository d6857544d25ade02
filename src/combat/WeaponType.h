#pragma once
#include "platform/data/EnumNames.h"

namespace game {

// The animation class of a weapon; Bat marks melee.
enum class WeaponType { Pistol = 0, Rifle = 1, Bat = 2, Minigun = 3 };

}  // namespace game

HB_ENUM_NAMES(game::WeaponType, "Pistol", "Rifle", "Bat", "Minigun")
