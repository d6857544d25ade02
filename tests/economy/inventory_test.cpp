/*
 * Tests the static Inventory against a Preferences store in a temporary directory. Initialize
 * loads counts and weapon flags from the store into memory, the add, remove and status calls
 * change only the memory, and SaveAllValues or SaveSystem::SaveAll writes them back. Inventory and
 * the current Preferences are shared state, so the fixture resets Inventory around each test, and
 * the save tests drop the current Preferences before reading, so that the checks go through a
 * reopened store.
 */
#include "economy/Inventory.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>

#include "TempDataDir.h"
#include "economy/SaveSystem.h"
#include "platform/services/Preferences.h"

namespace {

using engine::Preferences;
using game::Inventory;
using game::ItemName;
using game::SaveSystem;
using game::UsableWeapon;

// Spelled out rather than built from ToString, so a renamed member shows up as a changed key.
const std::map<ItemName, std::string> ItemKeys = {
    {ItemName::Bandages, "Bandages"}, {ItemName::Bottle, "Bottle"}, {ItemName::Gold, "Gold"},
    {ItemName::Lamp, "Lamp"},         {ItemName::Cup, "Cup"},       {ItemName::Silver, "Silver"}};
// Items and weapons share one flat key space in the store, so no name may appear in both maps.
const std::map<UsableWeapon, std::string> WeaponKeys = {
    {UsableWeapon::Rifle, "Rifle"},       {UsableWeapon::Railgun, "Railgun"},
    {UsableWeapon::Bat, "Bat"},           {UsableWeapon::BonusGun, "BonusGun"},
    {UsableWeapon::Minigun, "Minigun"},   {UsableWeapon::Rocket, "Rocket"},
    {UsableWeapon::Crossbow, "Crossbow"}, {UsableWeapon::Tesla, "Tesla"}};

class InventoryTest : public testing::Test {
protected:
    // _data is constructed before this body and destroyed after the destructor's, so both resets
    // run while the temporary directory is in place.
    InventoryTest() { Inventory::ResetForTests(); }
    ~InventoryTest() override { Inventory::ResetForTests(); }

    static Preferences& Store() { return Preferences::Current(); }

    hbtest::TempDataDir _data;
};

struct LoadCase {
    const char* name;
    std::map<std::string, int> stored;
    std::map<ItemName, int> counts;      // unlisted kinds expect 0
    std::map<UsableWeapon, bool> owned;  // unlisted weapons expect not owned
};

TEST_F(InventoryTest, InitializeLoadsCountsAndOwnershipFromTheStore) {
    const LoadCase cases[] = {
        {"fresh install", {}, {}, {{UsableWeapon::Rifle, true}}},
        {"only exactly 1 means owned",
         {{"Tesla", 1}, {"Rocket", 2}, {"Bat", -1}, {"Minigun", 0}},
         {},
         {{UsableWeapon::Rifle, true}, {UsableWeapon::Tesla, true}}},
        {"the rifle is owned whatever is stored",
         {{"Rifle", 0}},
         {},
         {{UsableWeapon::Rifle, true}}},
        {"counts are taken as stored",
         {{"Silver", 120}, {"Gold", -3}, {"Cup", INT_MAX}, {"Bandages", 1}},
         {{ItemName::Silver, 120},
          {ItemName::Gold, -3},
          {ItemName::Cup, INT_MAX},
          {ItemName::Bandages, 1}},
         {{UsableWeapon::Rifle, true}}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Inventory::ResetForTests();
        // The cases share one store, so a key such as Tesla from the second case would otherwise
        // leak into the next.
        Store().DeleteAll();
        // A string under a count key is not a count; it must read as absent.
        Store().SetString("Lamp", "7");
        for (const auto& [key, value] : c.stored) Store().SetInt(key, value);

        Inventory::Initialize();
        ASSERT_TRUE(Inventory::Initialized());
        for (const auto& [item, key] : ItemKeys) {
            auto expected = c.counts.find(item);
            EXPECT_EQ(Inventory::GetItemCount(item),
                      expected == c.counts.end() ? 0 : expected->second)
                << key;
        }
        // A stored 2, -1 or 0 means not owned, and the rifle counts as owned even with a stored 0
        // or no key.
        for (const auto& [weapon, key] : WeaponKeys) {
            auto expected = c.owned.find(weapon);
            EXPECT_EQ(Inventory::GetWeaponStatus(weapon),
                      expected != c.owned.end() && expected->second)
                << key;
        }
    }
}

TEST_F(InventoryTest, SecondInitializeDoesNotReloadAChangedStore) {
    Store().SetInt("Silver", 10);
    Inventory::Initialize();
    Inventory::AddItem(ItemName::Silver, 1);
    // Memory holds 10 + 1 = 11 here; a second load would replace it with 500 and turn Tesla on.
    Store().SetInt("Silver", 500);
    Store().SetInt("Tesla", 1);

    Inventory::Initialize();
    EXPECT_EQ(Inventory::GetItemCount(ItemName::Silver), 11);
    EXPECT_FALSE(Inventory::GetWeaponStatus(UsableWeapon::Tesla));
}

TEST_F(InventoryTest, LoadValuesFromSaveDropsEveryUnsavedChange) {
    Store().SetInt("Silver", 8);
    Store().SetInt("Crossbow", 1);
    Inventory::Initialize();
    Inventory::AddItem(ItemName::Silver, 5);
    Inventory::AddItem(ItemName::Lamp, 2);
    Inventory::SetWeaponStatus(UsableWeapon::Crossbow, false);
    Inventory::SetWeaponStatus(UsableWeapon::Railgun, true);

    // Keys missing from the store matter too: Lamp and Railgun have none, so a reload must put
    // them back to 0 and not owned instead of skipping them.
    Inventory::LoadValuesFromSave();
    EXPECT_EQ(Inventory::GetItemCount(ItemName::Silver), 8);
    EXPECT_EQ(Inventory::GetItemCount(ItemName::Lamp), 0);
    EXPECT_TRUE(Inventory::GetWeaponStatus(UsableWeapon::Crossbow));
    EXPECT_FALSE(Inventory::GetWeaponStatus(UsableWeapon::Railgun));
}

// Counts may go negative but clamp instead of overflowing. INT_MAX - 1 plus 5 stops at INT_MAX,
// INT_MIN + 1 minus 5 stops at INT_MIN, and 0 minus INT_MIN would be one more than INT_MAX, so it
// stops there as well. The last row also rules out writing removal as adding -val, because
// negating INT_MIN overflows.
TEST_F(InventoryTest, CountsChangeWithoutFloorAndStopAtTheIntegerLimits) {
    const struct {
        int start;
        bool add;
        int val;
        int expected;
    } cases[] = {
        {3, false, 10, -7},
        {3, true, 5, 8},
        {3, true, -5, -2},
        {INT_MAX - 1, true, 5, INT_MAX},
        {INT_MIN + 1, false, 5, INT_MIN},
        {0, false, INT_MIN, INT_MAX},
    };
    Inventory::Initialize();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.add ? " + " : " - ") << c.val);
        // Removing the present count returns to zero, also from a negative one: -7 - (-7) = 0.
        Inventory::RemoveItems(ItemName::Silver, Inventory::GetItemCount(ItemName::Silver));
        Inventory::AddItem(ItemName::Silver, c.start);
        if (c.add)
            Inventory::AddItem(ItemName::Silver, c.val);
        else
            Inventory::RemoveItems(ItemName::Silver, c.val);
        EXPECT_EQ(Inventory::GetItemCount(ItemName::Silver), c.expected);
        EXPECT_EQ(Inventory::GetItemCount(ItemName::Gold), 0);
    }
    EXPECT_FALSE(Store().HasKey("Silver")) << "counting must not touch the store";
}

// Checks the full set of keys, with 0 expected for those not listed. The fallback of -100 differs
// from the expected values, so an absent key cannot pass as a stored 0.
void ExpectAllInventoryKeys(const Preferences& store, const std::map<ItemName, int>& counts,
                            const std::map<UsableWeapon, int>& flags) {
    for (const auto& [item, key] : ItemKeys) {
        auto expected = counts.find(item);
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key, -100), expected == counts.end() ? 0 : expected->second) << key;
    }
    for (const auto& [weapon, key] : WeaponKeys) {
        auto expected = flags.find(weapon);
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key, -100), expected == flags.end() ? 0 : expected->second) << key;
    }
}

TEST_F(InventoryTest, SaveAllValuesWritesEveryItemAndWeaponKey) {
    Store().SetInt("Rocket", 2);  // not owned, so it must come back as 0
    Inventory::Initialize();
    Inventory::AddItem(ItemName::Silver, 5);
    Inventory::AddItem(ItemName::Bottle, -2);
    Inventory::SetWeaponStatus(UsableWeapon::Tesla, true);

    Inventory::SaveAllValues();
    // Makes the next Store() open the store again, so the checks see what was written and not what
    // the old object held.
    Preferences::ResetCurrent();
    ExpectAllInventoryKeys(Store(), {{ItemName::Silver, 5}, {ItemName::Bottle, -2}},
                           {{UsableWeapon::Rifle, 1}, {UsableWeapon::Tesla, 1}});
}

TEST_F(InventoryTest, SaveAllWritesLevelKeysAndTheInventoryTogether) {
    Inventory::Initialize();
    Inventory::AddItem(ItemName::Gold, 4);

    SaveSystem::SaveAll(6, 2);
    Preferences::ResetCurrent();
    EXPECT_EQ(Store().GetInt(SaveSystem::CurrentLevelIndex), 6);
    EXPECT_EQ(Store().GetInt(SaveSystem::LevelLoopNumber), 2);
    ExpectAllInventoryKeys(Store(), {{ItemName::Gold, 4}}, {{UsableWeapon::Rifle, 1}});

    // A failing outer batch takes the whole save with it.
    Inventory::AddItem(ItemName::Gold, 1);
    // SaveAll itself returns normally here; the later throw still undoes its writes. The level
    // stays 6, and Gold reads 4 in the store although memory already holds 5.
    EXPECT_THROW(Store().Batch([] {
        SaveSystem::SaveAll(7, 3);
        throw std::runtime_error("crash before the save ended");
    }),
                 std::runtime_error);
    EXPECT_EQ(Store().GetInt(SaveSystem::CurrentLevelIndex), 6);
    EXPECT_EQ(Store().GetInt("Gold"), 4);
}

// Each call must throw a logic_error with this exact text, and must neither initialize Inventory
// nor write a key on the way. Nothing in this test initializes Inventory, so the cases do not
// affect one another.
TEST_F(InventoryTest, OperationsBeforeInitializeRaiseTheInitializeErrorAndWriteNothing) {
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"LoadValuesFromSave", [] { Inventory::LoadValuesFromSave(); }},
        {"SaveAllValues", [] { Inventory::SaveAllValues(); }},
        {"AddItem", [] { Inventory::AddItem(ItemName::Silver, 1); }},
        {"RemoveItems", [] { Inventory::RemoveItems(ItemName::Silver, 1); }},
        {"GetItemCount", [] { Inventory::GetItemCount(ItemName::Silver); }},
        {"GetWeaponStatus", [] { Inventory::GetWeaponStatus(UsableWeapon::Rifle); }},
        {"SetWeaponStatus", [] { Inventory::SetWeaponStatus(UsableWeapon::Bat, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "You should initialize Inventory first!");
        }
        EXPECT_FALSE(Inventory::Initialized());
    }
    for (const auto& [item, key] : ItemKeys) EXPECT_FALSE(Store().HasKey(key)) << key;
    for (const auto& [weapon, key] : WeaponKeys) EXPECT_FALSE(Store().HasKey(key)) << key;
}

// The order inside SaveAll shows here: the level keys are committed first, and the exception from
// the inventory part does not undo them, unlike a throw from an outer batch. The keys are spelled
// as literals, so changing one fails this test even where a check through the SaveSystem constants
// would follow the change.
TEST_F(InventoryTest, SaveAllWithoutInventoryCommitsTheLevelKeysThenRaises) {
    EXPECT_THROW(SaveSystem::SaveAll(3, 1), game::InventoryNotInitializedError);

    Preferences::ResetCurrent();
    EXPECT_EQ(Store().GetInt("ID00000001"), 3);
    EXPECT_EQ(Store().GetInt("ID00000004"), 1);
    for (const auto& [item, key] : ItemKeys) EXPECT_FALSE(Store().HasKey(key)) << key;
    for (const auto& [weapon, key] : WeaponKeys) EXPECT_FALSE(Store().HasKey(key)) << key;
}

}  // namespace
