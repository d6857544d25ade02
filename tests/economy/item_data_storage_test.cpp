/*
 * Checks ItemDataStorage::GetData, which looks up an item's data by kind and gives back a raw
 * pointer, or null when no entry matches.
 */
#include "economy/ItemDataStorage.h"

#include <gtest/gtest.h>

namespace {

using game::ItemData;
using game::ItemDataStorage;
using game::ItemName;

TEST(ItemDataStorage, GetDataReturnsTheFirstEntryOfTheKindOrNothing) {
    auto first = std::make_shared<const ItemData>(ItemName::Gold, "icons/gold.png");
    auto second = std::make_shared<const ItemData>(ItemName::Gold, "icons/gold2.png");
    auto cup = std::make_shared<const ItemData>(ItemName::Cup, "icons/cup.png");
    // The null entry comes first, so each lookup has to step over it; first must win over second.
    const ItemDataStorage storage({nullptr, cup, first, second});

    EXPECT_EQ(storage.GetData(ItemName::Gold), first.get());
    EXPECT_EQ(storage.GetData(ItemName::Cup)->Icon(), "icons/cup.png");
    EXPECT_EQ(storage.GetData(ItemName::Silver), nullptr);
    EXPECT_EQ(ItemDataStorage().GetData(ItemName::Cup), nullptr);
}

}  // namespace
