#pragma once
#include "platform/data/EnumNames.h"

namespace game {

// The side an entity fights on; two entities of one side never target each other.
enum class EntityType { Player = 0, Enemy = 1, Destroyable = 2 };
// What an entity is made of.
enum class ObjectType { Human = 0, Roach = 1, Wood = 2, Stone = 3 };

}  // namespace game

HB_ENUM_NAMES(game::EntityType, "Player", "Enemy", "Destroyable")
HB_ENUM_NAMES(game::ObjectType, "Human", "Roach", "Wood", "Stone")
