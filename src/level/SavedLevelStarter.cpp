#include "level/SavedLevelStarter.h"

#include <algorithm>

#include "economy/Inventory.h"
#include "economy/SaveSystem.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"
#include "platform/services/Preferences.h"

namespace game {

HB_REGISTER(SavedLevelStarter)

void SavedLevelStarter::Reflect(engine::Reflector<SavedLevelStarter>& r) {
    r.Method(HB_METHOD(LoadSavedLevel));
}

void SavedLevelStarter::Start() {
    // The first scene of the process sets up the inventory, as the menu will.
    if (!Inventory::Initialized()) Inventory::Initialize();
}

int SavedLevelStarter::SavedLevelIndex() {
    return std::max(1, engine::Preferences::Current().GetInt(SaveSystem::CurrentLevelIndex, 1));
}

void SavedLevelStarter::LoadSavedLevel() {
    engine::SceneManager::LoadScene(SavedLevelIndex());
}

}  // namespace game
