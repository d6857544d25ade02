/*
 * Times the preference store in four ways: a batch of all inventory keys, a whole victory save
 * through Inventory and SaveSystem, a single write and a read of all keys. Each benchmark works in
 * a ScratchStore directory, which is emptied at the start and deleted at the end. The ScratchStore
 * is declared before the store, so the store is destroyed first and its directory outlives it.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "economy/Inventory.h"
#include "economy/SaveSystem.h"
#include "platform/data/DataPaths.h"
#include "platform/services/Preferences.h"

namespace {

namespace fs = std::filesystem;

const char* const Keys[] = {"Bandages", "Bottle", "Gold",     "Lamp", "Cup",
                            "Silver",   "Rifle",  "Railgun",  "Bat",  "BonusGun",
                            "Minigun",  "Rocket", "Crossbow", "Tesla"};

// The process id keeps two running processes apart. Within one process every instance uses the
// same path and clears it on construction, so only one may be alive at a time.
class ScratchStore {
public:
    ScratchStore()
        : _dir(fs::temp_directory_path() / ("hivebreak-bench-" + std::to_string(getpid()))) {
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    ~ScratchStore() { fs::remove_all(_dir); }
    fs::path File() const { return _dir / "preferences.db"; }

private:
    fs::path _dir;
};

// What a won level or a shop purchase costs: every inventory key in one transaction.
void BM_FourteenKeyBatch(benchmark::State& state) {
    ScratchStore scratch;
    engine::Preferences store(scratch.File());
    int value = 0;
    for (auto _ : state) {
        // A new value each pass, so no write repeats what is already stored.
        ++value;
        store.Batch([&] {
            for (const char* key : Keys) store.SetInt(key, value);
        });
    }
}
BENCHMARK(BM_FourteenKeyBatch)->Unit(benchmark::kMicrosecond);

// A won level as the game saves it: the level keys and the inventory in one batch, committed
// with the store's sync mode (FULL: on the disk when it returns).
void BM_VictorySave(benchmark::State& state) {
    ScratchStore scratch;
    // The data directory changes before the store and the inventory are reset, so that Initialize
    // starts from the scratch directory.
    engine::SetDataDir(scratch.File().parent_path());
    engine::Preferences::ResetCurrent();
    game::Inventory::ResetForTests();
    game::Inventory::Initialize();
    int level = 1;
    for (auto _ : state) {
        game::Inventory::AddItem(game::ItemName::Silver, 1);
        game::SaveSystem::SaveAll(++level, 0);
    }
    // These are process-wide, so they are put back before the scratch directory is deleted and
    // before another benchmark runs.
    game::Inventory::ResetForTests();
    engine::Preferences::ResetCurrent();
    engine::SetDataDir({});
}
BENCHMARK(BM_VictorySave)->Unit(benchmark::kMicrosecond);

void BM_SingleWrite(benchmark::State& state) {
    ScratchStore scratch;
    engine::Preferences store(scratch.File());
    int value = 0;
    // One key outside a batch; set against the fourteen-key batch it shows what grouping the
    // writes saves.
    for (auto _ : state) store.SetInt("ID00000003", ++value);
}
BENCHMARK(BM_SingleWrite)->Unit(benchmark::kMicrosecond);

void BM_FourteenKeyLoad(benchmark::State& state) {
    ScratchStore scratch;
    engine::Preferences store(scratch.File());
    // Written before timing starts, so every read finds a stored value and each pass sums to 14.
    for (const char* key : Keys) store.SetInt(key, 1);
    for (auto _ : state) {
        int sum = 0;
        for (const char* key : Keys) sum += store.GetInt(key);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FourteenKeyLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
