#include "menus/PauseMenu.h"

#include "core/GamePause.h"
#include "economy/Inventory.h"
#include "level/LevelManager.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/Application.h"
#include "platform/object/World.h"

namespace game {

HB_REGISTER(PauseMenu)

void PauseMenu::Reflect(engine::Reflector<PauseMenu>& r) {
    r.Field(HB_FIELD(_panel))
        .Field(HB_FIELD(_pauseButton))
        .Method(HB_METHOD(Pause))
        .Method(HB_METHOD(Resume))
        .Method(HB_METHOD(Restart))
        .Method(HB_METHOD(QuitToMenu));
}

void PauseMenu::Start() {
    Show(GamePause::Paused());
    _focusSubscription = engine::Application::OnFocusChanged.Subscribe([this](bool focused) {
        // Coming back leaves the panel up: the player resumes when ready.
        if (!focused) Pause();
    });
}

void PauseMenu::OnDestroy() {
    if (_focusSubscription) engine::Application::OnFocusChanged.Unsubscribe(_focusSubscription);
    GamePause::Resume();
}

void PauseMenu::Show(bool paused) {
    if (engine::GameObject* p = _panel.get()) p->SetActive(paused);
    if (engine::GameObject* b = _pauseButton.get()) b->SetActive(!paused);
}

void PauseMenu::Pause() {
    // A finished level is leaving on its own; there is nothing left to pause.
    if (LevelManager* level = LevelManager::Instance; level && level->LevelFinished()) return;
    GamePause::Pause();
    Show(true);
}

void PauseMenu::Resume() {
    GamePause::Resume();
    Show(false);
}

void PauseMenu::Restart() {
    GamePause::Resume();
    Inventory::LoadValuesFromSave();
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
}

void PauseMenu::QuitToMenu() {
    GamePause::Resume();
    Inventory::LoadValuesFromSave();
    // Scene 0 forwards into the level to play whenever this index is set; the next level
    // manager reads it from the store again on creation, so clearing it loses nothing.
    LevelManager::CurrentLevelIndex = 0;
    engine::SceneManager::LoadScene(0);
}

}  // namespace game
