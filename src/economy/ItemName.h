#pragma once
// The kinds of collectable item. The member names are the item keys of the save store, so they
// must never be renamed.
#include <array>
#include <string_view>

#include "platform/data/EnumNames.h"

namespace game {

enum class ItemName { Bandages = 0, Bottle = 1, Gold = 2, Lamp = 3, Cup = 4, Silver = 5 };

inline constexpr std::array<ItemName, 6> AllItemNames{ItemName::Bandages, ItemName::Bottle,
                                                      ItemName::Gold,     ItemName::Lamp,
                                                      ItemName::Cup,      ItemName::Silver};

// The member's name; empty for a value that is not a member.
constexpr std::string_view ToString(ItemName item) {
    switch (item) {
        case ItemName::Bandages:
            return "Bandages";
        case ItemName::Bottle:
            return "Bottle";
        case ItemName::Gold:
            return "Gold";
        case ItemName::Lamp:
            return "Lamp";
        case ItemName::Cup:
            return "Cup";
        case ItemName::Silver:
            return "Silver";
    }
    return {};
}

}  // namespace game

HB_ENUM_NAMES(game::ItemName, "Bandages", "Bottle", "Gold", "Lamp", "Cup", "Silver")
