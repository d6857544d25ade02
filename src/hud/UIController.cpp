#include "hud/UIController.h"

#include <fmt/core.h>

#include "level/LevelManager.h"
#include "platform/Mathf.h"
#include "platform/ReflectionBuilder.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"

namespace game {

HB_REGISTER(UIController)

void UIController::Reflect(engine::Reflector<UIController>& r) {
    r.Field("_startUI", &UIController::_startUI)
        .Field("_levelProgressUI", &UIController::_levelProgressUI)
        .Field("_victoryUI", &UIController::_victoryUI)
        .Field("_loseUI", &UIController::_loseUI)
        .Field("_targetsLeftText", &UIController::_targetsLeftText)
        .Field("_progressText", &UIController::_progressText)
        .Field("_fpsCounter", &UIController::_fpsCounter);
}

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}
}  // namespace

void UIController::Start() {
    _level = LevelManager::Instance;
    if (LevelManager* level = _level.get()) {
        level->OnLevelStarted.Subscribe([this] { OnLevelStarted(); }, this);
        level->OnLevelFinished.Subscribe([this](bool r) { OnLevelFinished(r); }, this);
    }
}

void UIController::OnDestroy() {
    if (LevelManager* level = _level.get()) {
        level->OnLevelStarted.UnsubscribeOwner(this);
        level->OnLevelFinished.UnsubscribeOwner(this);
    }
}

void UIController::OnLevelStarted() {
    SetActive(_startUI, false);
    SetActive(_levelProgressUI, true);
}

void UIController::OnLevelFinished(bool victory) {
    SetActive(_levelProgressUI, false);
    SetActive(_victoryUI, victory);
    SetActive(_loseUI, !victory);
}

void UIController::Update() {
    if (LevelManager* level = _level.get()) {
        // The share of enemy points still alive.
        float killed = engine::Mathf::InverseLerp(0.0f, static_cast<float>(level->EnemiesCount()),
                                                  static_cast<float>(level->EnemiesLeft()));
        int alive = engine::Mathf::RoundHalfToEven((1.0f - killed) * 100.0f);
        if (engine::Text* t = _progressText.get()) t->SetText(fmt::format("Kills : {}%", alive));
        if (engine::Text* t = _targetsLeftText.get())
            t->SetText(fmt::format("Targets left : {}", level->TargetsLeft()));
    }
    if (engine::Text* fps = _fpsCounter.get()) {
        float dt = engine::Time::deltaTime();
        // A paused frame has no rate to show.
        if (dt > 0) fps->SetText(fmt::format("FPS: {}", static_cast<int>(1.0f / dt)));
    }
}

}  // namespace game
