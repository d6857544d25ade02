#include "economy/SaveSystem.h"

#include "economy/Inventory.h"
#include "level/LevelManager.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Trace.h"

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

void SaveSystem::SaveAll() {
    int loop = 0;
    if (LevelManager::Instance)
        loop = LevelManager::Instance->LevelLoopNumber();
    else
        engine::Log::Warning(
            "SaveAll without a level manager in the scene: loop number saved as 0.");
    SaveAll(LevelManager::CurrentLevelIndex, loop);
}

}  // namespace game
