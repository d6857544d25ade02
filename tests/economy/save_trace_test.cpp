// What the trace records about saves.
#include <gtest/gtest.h>

#include "TempDataDir.h"
#include "economy/Inventory.h"
#include "economy/SaveSystem.h"
#include "platform/services/Preferences.h"
#include "platform/services/Trace.h"

namespace game {
namespace {

// Each test gets its own trace file in a temporary directory, and the inventory is reset before
// and after it, because that state is static and would otherwise carry over into the next test.
class SaveTraceTest : public ::testing::Test {
protected:
    SaveTraceTest() {
        // The directory has to exist before the trace opens a file in it.
        std::filesystem::create_directories(data.Path());
        engine::Trace::Open(data.Path() / "trace.jsonl");
        Inventory::ResetForTests();
    }
    ~SaveTraceTest() override {
        engine::Trace::Close();
        Inventory::ResetForTests();
    }
    // Closes the trace before reading it back, so call this once the actions under test are done.
    // The destructor closes it again, so a second close has to be harmless.
    std::vector<engine::TraceRecord> Lines() {
        engine::Trace::Close();
        return engine::Trace::ReadFile(data.Path() / "trace.jsonl");
    }

    // Members are destroyed after the destructor's body has run, so the trace is closed before
    // this directory object goes.
    hbtest::TempDataDir data;
};

TEST_F(SaveTraceTest, AVictorySaveRecordsTheInventoryAndTheLevelKeysItWrote) {
    Inventory::Initialize();
    Inventory::AddItem(ItemName::Silver, 40);
    Inventory::SetWeaponStatus(UsableWeapon::Railgun, true);
    // The 3 comes back under ID00000001 and the 1 under ID00000004, in a second row after the
    // inventory's.
    SaveSystem::SaveAll(3, 1);

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    using engine::TraceValue;
    EXPECT_EQ(lines[0].Event(), "save");
    EXPECT_EQ(*lines[0].Find("Silver"), TraceValue(40));
    EXPECT_EQ(*lines[0].Find("Railgun"), TraceValue(1));
    // The Bat was never given, yet it is in the row with 0: unowned weapons are recorded too.
    EXPECT_EQ(*lines[0].Find("Bat"), TraceValue(0));
    EXPECT_EQ(lines[1].Event(), "save");
    EXPECT_EQ(lines[1].fields.size(), 5u);  // frame, time, event and the two level keys
    EXPECT_EQ(*lines[1].Find("ID00000001"), TraceValue(3));
    EXPECT_EQ(*lines[1].Find("ID00000004"), TraceValue(1));
}

TEST_F(SaveTraceTest, TheInventorysRowWaitsForTheCommitThatMakesItTrue) {
    Inventory::Initialize();
    Inventory::AddItem(ItemName::Silver, 5);
    engine::Preferences& store = engine::Preferences::Current();
    // A save whose outer part fails after the inventory's has been written: nothing is saved,
    // so nothing may be reported.
    EXPECT_THROW(store.Batch([&] {
        // The inventory writes inside the open batch, and the throw then leaves the batch. Both
        // the stored value and the trace row have to be dropped with it.
        Inventory::SaveAllValues();
        throw std::runtime_error("the level keys could not be written");
    }),
                 std::runtime_error);
    EXPECT_FALSE(store.HasKey("Silver"));
    EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace game
