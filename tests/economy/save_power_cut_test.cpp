// A victory save survives a power cut: cut at every write and sync of opening the store,
// saving and closing it, with random choices of which unsynced writes reached the disk, the
// store reopens with the old save or the new one, whole, and with the new one whenever the
// save had returned before the cut.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <tuple>

#include "TempDataDir.h"
#include "economy/Inventory.h"
#include "economy/SaveSystem.h"
#include "platform/services/PowerCutVfs.h"
#include "platform/services/Preferences.h"

namespace game {
namespace {

using engine::Preferences;

struct Save {
    int level, loop, silver, railgun;
    friend bool operator==(const Save&, const Save&) = default;
};
const Save Old{2, 0, 10, 0};
const Save New{3, 1, 55, 1};

void Win(const Save& s) {
    Inventory::ResetForTests();
    Inventory::Initialize();
    Inventory::AddItem(ItemName::Silver, s.silver - Inventory::GetItemCount(ItemName::Silver));
    Inventory::SetWeaponStatus(UsableWeapon::Railgun, s.railgun == 1);
    SaveSystem::SaveAll(s.level, s.loop);
}

// What the store holds; none when a key of the save is missing.
std::optional<Save> Stored() {
    Preferences& store = Preferences::Current();
    for (const char* key :
         {"ID00000001", "ID00000004", "Bandages", "Bottle", "Gold", "Lamp", "Cup", "Silver",
          "Rifle", "Railgun", "Bat", "BonusGun", "Minigun", "Rocket", "Crossbow", "Tesla"})
        if (!store.HasKey(key)) return std::nullopt;
    return Save{store.GetInt("ID00000001"), store.GetInt("ID00000004"), store.GetInt("Silver"),
                store.GetInt("Railgun")};
}

std::string Describe(const std::optional<Save>& s) {
    if (!s) return "a partial save";
    return "level " + std::to_string(s->level) + ", loop " + std::to_string(s->loop) + ", silver " +
           std::to_string(s->silver) + ", railgun " + std::to_string(s->railgun);
}

TEST(SavePowerCut, AVictorySaveIsOldOrNewWholeAndNewOnceItHasReturned) {
    hbtest::TempDataDir data;
    hbtest::PowerCutVfs disk;
    Win(Old);
    Preferences::ResetCurrent();
    const hbtest::PowerCutVfs::Image before = disk.Synced();

    // One run without a cut counts the operations to cut at.
    disk.Restore(before);
    Win(New);
    Preferences::ResetCurrent();
    const long operations = disk.Operations();
    ASSERT_GT(operations, 3);

    // Enough random disks per cut point for several hundred cuts in all.
    const int trials = std::max(4, static_cast<int>(400 / (operations + 1)) + 1);
    for (long at = 1; at <= operations + 1; ++at) {
        for (int trial = 0; trial < trials; ++trial) {
            std::mt19937 rng(static_cast<unsigned>(at * 1009 + trial));
            disk.Restore(before);
            disk.CutAt(at, &rng);
            bool saved = false;
            try {
                Win(New);
                // A store that could not even be opened plays in memory; that save is no save.
                saved = !Preferences::Current().inMemory();
            } catch (const std::exception&) {
            }
            Preferences::ResetCurrent();
            disk.Restore(disk.AfterCut(rng));

            std::optional<Save> stored = Stored();
            SCOPED_TRACE("cut at operation " + std::to_string(at) + " of " +
                         std::to_string(operations) + ", trial " + std::to_string(trial));
            EXPECT_FALSE(Preferences::CurrentProblem().has_value())
                << *Preferences::CurrentProblem();
            EXPECT_TRUE(stored == Old || stored == New) << Describe(stored);
            if (saved) EXPECT_EQ(stored, New) << "a save that had returned was lost";
            Preferences::ResetCurrent();
        }
    }
    Inventory::ResetForTests();
}

}  // namespace
}  // namespace game
