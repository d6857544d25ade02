/*
 * Carries out the panel's actions, which are exposed to reflection by name. Loading a level parses
 * the input field and checks the number before the scene manager sees it, while adding money goes
 * straight to the inventory and its save.
 */
#include "menus/DebugPanel.h"

#include <charconv>
#include <string>

#include "economy/Inventory.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/ui/InputField.h"

namespace game {

HB_REGISTER(DebugPanel)

void DebugPanel::Reflect(engine::Reflector<DebugPanel>& r) {
    r.Field(HB_FIELD(_inputField))
        .Method(HB_METHOD(LoadLevel))
        .Method(HB_METHOD(AddMoney))
        .Method(HB_METHOD(LoadMenu));
}

void DebugPanel::LoadLevel() {
    engine::InputField* field = _inputField.get();
    if (!field || field->text.empty()) return;
    const std::string& text = field->text;
    int level = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    // The whole text must be a number: for "3a" parsing stops at the "a", short of the end, and
    // nothing loads.
    if (error != std::errc() || end != text.data() + text.size()) return;
    // Zero is refused as it is the menu's scene, which LoadMenu loads.
    if (level < 1 || level > 9) return;
    // Indices start at 0, so with 5 scenes in the build list the highest that loads is 4.
    if (level >= engine::SceneManager::sceneCountInBuildSettings()) {
        engine::Log::Warningf("There is no scene {} to load; the build list has {}.", level,
                              engine::SceneManager::sceneCountInBuildSettings());
        return;
    }
    engine::SceneManager::LoadScene(level);
}

void DebugPanel::AddMoney() {
    Inventory::Initialize();
    Inventory::AddItem(ItemName::Silver, AddedSilver);
    // Saved right after the addition, so the new silver is part of what is written.
    Inventory::SaveAllValues();
}

void DebugPanel::LoadMenu() {
    engine::SceneManager::LoadScene(0);
}

}  // namespace game
