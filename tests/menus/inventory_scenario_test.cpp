// The inventory screen opened from the menu's button and played with taps on its cells.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "economy/ItemData.h"
#include "menus/InventoryCellUI.h"
#include "menus/InventoryUI.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using hbtest::MenuFixture;

// Cells are found by object name, so cell 3 is Cell3 and its number is the text cell3_count;
// renaming either in the scene breaks these lookups.
class InventoryScenario : public MenuFixture {
protected:
    game::InventoryCellUI* Cell(int i) {
        return Get<game::InventoryCellUI>("Cell" + std::to_string(i));
    }
    std::string Count(int i) {
        return Get<engine::Text>("cell" + std::to_string(i) + "_count")->text;
    }
    std::string ItemName() { return Get<engine::Text>("item_name")->text; }
};

TEST_F(InventoryScenario, HeldItemsFillTheCellsInItemOrderAndTheFirstIsSelected) {
    // The amounts are stored under the item names before the first scene opens.
    Store().SetInt("Bottle", 2);
    Store().SetInt("Cup", 1);
    Open(0);
    Tap("InventoryButton");
    ASSERT_EQ(SceneName(), "Inventory");

    ASSERT_NE(Cell(0)->Data(), nullptr);
    EXPECT_EQ(Cell(0)->Name(), "Bottle");
    EXPECT_EQ(Count(0), "2");
    ASSERT_NE(Cell(1)->Data(), nullptr);
    EXPECT_EQ(Cell(1)->Name(), "Cup");
    EXPECT_EQ(Count(1), "1");
    // Two kinds are held, so cells 2 to 5 have no data, and their count is blank text and not "0".
    for (int i = 2; i < 6; ++i) {
        EXPECT_EQ(Cell(i)->Data(), nullptr) << i;
        EXPECT_EQ(Count(i), "") << i;
    }
    EXPECT_EQ(ItemName(), "Bottle");
    EXPECT_EQ(Get<engine::Image>("Cell0")->sprite, "cell_selected.png");
    EXPECT_EQ(Get<engine::Image>("selected_image")->color.a, 1);

    // Moving the selection must also give the old cell its plain sprite back.
    Tap("Cell1");
    EXPECT_EQ(ItemName(), "Cup");
    EXPECT_EQ(Get<engine::Image>("Cell1")->sprite, "cell_selected.png");
    EXPECT_EQ(Get<engine::Image>("Cell0")->sprite, "cell.png");

    Tap("Cell4");
    EXPECT_EQ(ItemName(), "") << "an empty cell shows nothing large";
    // The large image is hidden by an alpha of 0, so the object itself can still be found.
    EXPECT_EQ(Get<engine::Image>("selected_image")->color.a, 0);

    bool visited = false;
    // The log may hold other events too, so one matching record anywhere is enough.
    for (const auto& record : engine::Analytics::ReadLog())
        if (record.event == "Inventory_Visited") visited = true;
    EXPECT_TRUE(visited);
}

TEST_F(InventoryScenario, NothingHeldLeavesEveryCellEmptyAndTheLargeImageClear) {
    Open("Inventory");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Cell(i)->Data(), nullptr) << i;
    EXPECT_EQ(ItemName(), "");
    EXPECT_EQ(Get<engine::Image>("selected_image")->color.a, 0);
    // The frame marks a cell and not an item, so cell 0 is selected even when it is empty.
    EXPECT_EQ(Get<engine::Image>("Cell0")->sprite, "cell_selected.png");
}

}  // namespace
