/*
 * Shows and hides the level's panels from two level events and refreshes the text lines by
 * polling. Start subscribes first and then replays whatever the level has already announced
 * through the same handlers, so a late listener ends up with the same panels as an early one. The
 * panels and texts are each checked before use, so a scene may leave some unset.
 */
#include "hud/UIController.h"

#include <fmt/core.h>

#include "level/LevelManager.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

namespace game {

HB_REGISTER(UIController)

void UIController::Reflect(engine::Reflector<UIController>& r) {
    r.Field(HB_FIELD(_startUI))
        .Field(HB_FIELD(_levelProgressUI))
        .Field(HB_FIELD(_victoryUI))
        .Field(HB_FIELD(_loseUI))
        .Field(HB_FIELD(_targetsLeftText))
        .Field(HB_FIELD(_progressText))
        .Field(HB_FIELD(_fpsCounter));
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
        // The level may have started (a starter that needs no gesture) or even ended before
        // this first frame: what was announced before listening began is shown now.
        if (level->LevelStarted()) OnLevelStarted();
        // This has to follow the replayed start, which turns the progress panel on; the finish
        // turns it off again. The test is on the optional itself, so a defeat, which holds false,
        // is shown too.
        if (std::optional<bool> result = level->AnnouncedResult()) OnLevelFinished(*result);
    }
}

void UIController::OnDestroy() {
    if (LevelManager* level = _level.get()) {
        // The handlers capture this, so they are removed by owner before the object goes.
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
        // The interpolation gives the share of enemies left, and subtracting it from one gives the
        // share killed: with 5 of 20 left it is 0.25, and the line reads 75%.
        int alive = engine::Mathf::RoundHalfToEven((1.0f - killed) * 100.0f);
        if (engine::Text* t = _progressText.get()) t->SetText(fmt::format("Kills : {}%", alive));
        if (engine::Text* t = _targetsLeftText.get())
            t->SetText(fmt::format("Targets left : {}", level->TargetsLeft()));
    }
    // The rate comes from this single frame and is cut to a whole number: 0.0167 seconds gives
    // 59.88, shown as 59.
    if (engine::Text* fps = _fpsCounter.get()) {
        float dt = engine::Time::deltaTime();
        // A paused frame has no rate to show.
        if (dt > 0) fps->SetText(fmt::format("FPS: {}", static_cast<int>(1.0f / dt)));
    }
}

}  // namespace game
