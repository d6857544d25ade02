/*
 * Start connects the three buttons and the name field, and OnDestroy removes those listeners
 * again. Pressing start shows the loading object, starts the watch and launches the coroutine that
 * requests the level, while Update writes the watch's seconds to the label each frame. The name
 * takes a separate path: an edit that ends goes to Preferences, or is replaced by the stored name
 * if blank.
 */
#include "menus/LoadingMenu.h"

#include <fmt/core.h>
#include <algorithm>
#include <cctype>

#include "economy/Inventory.h"
#include "economy/SaveSystem.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/Application.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/services/Preferences.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace game {

HB_REGISTER(LoadingMenu)

void LoadingMenu::Reflect(engine::Reflector<LoadingMenu>& r) {
    r.Field(HB_FIELD(_loadingProcessObject))
        .Field(HB_FIELD(_startSearching))
        .Field(HB_FIELD(_loadShop))
        .Field(HB_FIELD(_loadInventory))
        .Field(HB_FIELD(_text))
        .Field(HB_FIELD(_input))
        .Field(HB_FIELD(_inventorySceneName))
        .Field(HB_FIELD(_shopSceneName));
}

// A store without the key gives 1, and a saved 0 or negative number is raised to 1, since scene 0
// would load this menu again. A saved 5 gives 5; there is no upper limit here.
int LoadingMenu::LevelToStart() {
    return std::max(1, engine::Preferences::Current().GetInt(SaveSystem::CurrentLevelIndex, 1));
}

void LoadingMenu::Awake() {
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);
    engine::Application::SetSleepTimeout(engine::Application::NeverSleep);
    Inventory::Initialize();
}

void LoadingMenu::Start() {
    if (engine::Button* b = _startSearching.get())
        b->OnClick.AddListener([this] { ProcessSearchStart(); }, this);
    if (engine::Button* b = _loadInventory.get())
        b->OnClick.AddListener([this] { LoadInventoryScene(); }, this);
    if (engine::Button* b = _loadShop.get())
        b->OnClick.AddListener([this] { LoadShopScene(); }, this);
    if (engine::InputField* field = _input.get()) {
        // The field is looked up again when the edit ends, not captured as a raw pointer, so one
        // that is gone by then gives null.
        field->OnEndEdit.AddListener(
            [this] {
                if (engine::InputField* f = _input.get()) ProcessNameChanges(f->text);
            },
            this);
        // DefaultName is just the text shown when no name is stored; this call does not itself
        // write it to the store.
        field->SetText(
            engine::Preferences::Current().GetString(SaveSystem::PlayerName, DefaultName));
    }
    // Holds the counter until ProcessSearchStart starts it, so time spent in the menu is not
    // counted.
    _watch.Stop();
}

void LoadingMenu::OnDestroy() {
    for (auto* button : {_startSearching.get(), _loadInventory.get(), _loadShop.get()})
        if (button) button->OnClick.RemoveListenersOf(this);
    if (engine::InputField* field = _input.get()) field->OnEndEdit.RemoveListenersOf(this);
}

void LoadingMenu::Update() {
    _watch.Tick(engine::Time::deltaTime());
    // Halves go to the even neighbour: 0.5 shows 0, 1.5 shows 2 and 2.5 shows 2.
    if (engine::Text* t = _text.get())
        t->SetText(fmt::format("{}", engine::Mathf::RoundHalfToEven(_watch.Time())));
}

void LoadingMenu::ProcessSearchStart() {
    if (engine::GameObject* o = _loadingProcessObject.get()) o->SetActive(true);
    // Keeps a second press from starting another load while the first is under way.
    if (engine::Button* b = _startSearching.get()) b->SetInteractable(false);
    _watch.Start();
    StartCoroutine(LoadSceneDeleyed());
}

engine::Routine LoadingMenu::LoadSceneDeleyed() {
    engine::SceneManager::LoadSceneAsync(LevelToStart());
    co_await engine::NextFrame();
    // The world holds one scene at a time: the level replaces the menu when it goes live, so
    // there is nothing left to unload here.
}

void LoadingMenu::ProcessNameChanges(const std::string& text) {
    // all_of is true for an empty range, so empty text counts as blank just like spaces alone. The
    // unsigned char parameter matters because isspace is undefined for negative values, which
    // bytes of non-ASCII text can be.
    const bool blank =
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    engine::Preferences& store = engine::Preferences::Current();
    if (!blank) {
        try {
            // The text is stored as typed, including spaces around it.
            store.SetString(SaveSystem::PlayerName, text);
        } catch (const std::exception& e) {
            engine::Log::Errorf("The player's name could not be stored: {}", e.what());
        }
        return;
    }
    // A blank edit leaves the store untouched and puts the stored name back in the field.
    if (engine::InputField* field = _input.get())
        field->SetText(store.GetString(SaveSystem::PlayerName, BlankNameFallback));
}

void LoadingMenu::LoadInventoryScene() {
    engine::SceneManager::LoadScene(_inventorySceneName);
}

void LoadingMenu::LoadShopScene() {
    engine::SceneManager::LoadScene(_shopSceneName);
}

}  // namespace game
