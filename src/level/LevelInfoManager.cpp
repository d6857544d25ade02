#include "level/LevelInfoManager.h"

#include "level/FinishTrigger.h"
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
    if (Instance == this) Instance = nullptr;
}

void LevelInfoManager::Start() {
    StartCoroutine(ShowTask());
}

engine::Routine LevelInfoManager::ShowTask() {
    ShowLevelProgress();
    co_await engine::WaitSeconds(_taskShowingDeley);
    engine::GameObject* banner =
        (_levelTask == LevelTask::Running ? _runningUI : _clearingAreaUI).get();
    if (banner) banner->SetActive(true);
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
