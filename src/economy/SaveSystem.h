#pragma once
// The keys of the saved values that are not inventory tables, and the save made on a victory.
#include <string_view>

#include "economy/ItemName.h"

namespace game {

class SaveSystem {
public:
    SaveSystem() = delete;

    static constexpr std::string_view CurrentLevelIndex = "ID00000001";
    static constexpr std::string_view PlayerName = "ID00000002";
    static constexpr std::string_view EquipedWeapon = "ID00000003";
    static constexpr std::string_view LevelLoopNumber = "ID00000004";
    static constexpr std::string_view BondagesItem = ToString(ItemName::Bandages);
    static constexpr std::string_view BottleItem = ToString(ItemName::Bottle);
    static constexpr std::string_view GoldItem = ToString(ItemName::Gold);

    // Saves the level progress and the whole inventory in one transaction. With the inventory
    // not initialised, the two level keys are still committed, then
    // InventoryNotInitializedError is raised. The level flow passes its own index and loop
    // count, so the economy never reaches up into it.
    static void SaveAll(int currentLevelIndex, int levelLoopNumber);
};

}  // namespace game
