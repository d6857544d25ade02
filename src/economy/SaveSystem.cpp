#include "economy/SaveSystem.h"

#include "economy/Inventory.h"
#include "platform/services/Preferences.h"
#include "platform/services/Trace.h"

namespace game {
namespace {
void TraceLevelKeys(int currentLevelIndex, int levelLoopNumber) {
    engine::Trace::Write("save", {{std::string(SaveSystem::CurrentLevelIndex), currentLevelIndex},
                                  {std::string(SaveSystem::LevelLoopNumber), levelLoopNumber}});
}
}  // namespace

void SaveSystem::SaveAll(int currentLevelIndex, int levelLoopNumber) {
    engine::Preferences& store = engine::Preferences::Current();
    if (!Inventory::Initialized()) {
        // The level keys are written before the inventory is checked, so a scene that forgot
        // to initialise still records the progress before failing.
        store.Batch([&] {
            store.SetInt(CurrentLevelIndex, currentLevelIndex);
            store.SetInt(LevelLoopNumber, levelLoopNumber);
        });
        TraceLevelKeys(currentLevelIndex, levelLoopNumber);
        throw InventoryNotInitializedError();
    }
    store.Batch([&] {
        store.SetInt(CurrentLevelIndex, currentLevelIndex);
        store.SetInt(LevelLoopNumber, levelLoopNumber);
        Inventory::SaveAllValues();
    });
    TraceLevelKeys(currentLevelIndex, levelLoopNumber);
}

}  // namespace game
