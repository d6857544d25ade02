#include "level/LevelInfoManager.h"

#include "level/FinishTrigger.h"
#include "level/LevelManager.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"

namespace game {

HB_REGISTER(LevelInfoManager)

void LevelInfoManager::Reflect(engine::Reflector<LevelInfoManager>& r) {
    r.Field(HB_FIELD(_levelTask))
        .Field(HB_FIELD(_clearingAreaUI))
        .Field(HB_FIELD(_runningUI))
        .Field(HB_FIELD(_taskShowingDeley))
        .Field(HB_FIELD(_taskShowingTime))
        .Field(HB_FIELD(_areaLevel))
        .Field(HB_FIELD(_indicators));
}

engine::Transform* LevelInfoManager::Finish() const {
    FinishTrigger* f = _finish.get();
    return f ? &f->transform() : nullptr;
}

void LevelInfoManager::Awake() {
    Instance = this;
    _finish = engine::FindObjectOfType<FinishTrigger>();
}

void LevelInfoManager::OnDestroy() {
    if (LevelManager* manager = _manager.get()) manager->OnLevelFinished.UnsubscribeOwner(this);
    if (Instance == this) Instance = nullptr;
}

void LevelInfoManager::Start() {
    _manager = LevelManager::Instance;
    if (LevelManager* manager = _manager.get()) {
        manager->OnLevelFinished.Subscribe([this](bool) { HandleLevelFinished(); }, this);
        // A level that ended before this first frame shows no task any more.
        if (manager->LevelFinished()) {
            ShowLevelProgress();
            return;
        }
    }
    _showRoutine = StartCoroutine(ShowTask());
}

engine::Routine LevelInfoManager::ShowTask() {
    ShowLevelProgress();
    co_await engine::WaitSeconds(_taskShowingDeley);
    engine::GameObject* banner =
        (_levelTask == LevelTask::Running ? _runningUI : _clearingAreaUI).get();
    engine::GameObject* other =
        (_levelTask == LevelTask::Running ? _clearingAreaUI : _runningUI).get();
    // Only the banner of the task in force: a scene left with the other one on would say both.
    if (other && other != banner) other->SetActive(false);
    if (!banner) co_return;
    banner->SetActive(true);
    if (_taskShowingTime <= 0) co_return;
    co_await engine::WaitSeconds(_taskShowingTime);
    banner->SetActive(false);
}

void LevelInfoManager::HideBanners() {
    for (auto* ref : {&_clearingAreaUI, &_runningUI})
        if (engine::GameObject* banner = ref->get()) banner->SetActive(false);
}

void LevelInfoManager::HandleLevelFinished() {
    // The victory or defeat panel takes the screen; the task no longer applies.
    StopCoroutine(_showRoutine);
    HideBanners();
}

void LevelInfoManager::ShowLevelProgress() {
    for (int i = 0; i < IndicatorCount; ++i) {
        engine::Image* indicator =
            i < static_cast<int>(_indicators.size()) ? _indicators[i].get() : nullptr;
        if (!indicator) {
            if (_indicators.empty()) return;  // a level outside any area shows none
            // A short list would otherwise read past its end; the level plays on without it.
            engine::Log::Warningf(
                "LevelInfoManager on '{}' has no indicator {} in _indicators; give it all {}.",
                gameObject().name(), i, IndicatorCount);
            continue;
        }
        if (i > _areaLevel - 1) {
            indicator->SetEnabled(false);
        } else if (i == _areaLevel - 1) {
            if (auto* animator = indicator->gameObject().GetComponent<engine::Animator>())
                animator->SetTrigger("Deleyed");
        }
    }
}

}  // namespace game
