#pragma once
// What the level asks of the player (clear the area, or run to the finish): shows the matching
// banner a few seconds into the level and lights the area's progress indicators.
#include <vector>

#include "platform/data/EnumNames.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Routine.h"

namespace engine {
class Image;
}

namespace game {

class FinishTrigger;

class LevelInfoManager : public engine::Component {
    HB_REFLECT(LevelInfoManager, engine::Component)
public:
    enum class LevelTask { ClearingArea = 0, Running = 1 };

    static inline LevelInfoManager* Instance = nullptr;

    LevelTask Task() const { return _levelTask; }
    // This level's number within its area, 1 to 3.
    int AreaLevel() const { return _areaLevel; }
    // The finish's transform; none in a level without a finish.
    engine::Transform* Finish() const;

    // The area has three levels, one indicator each.
    static constexpr int IndicatorCount = 3;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ShowTask();
    void ShowLevelProgress();

    LevelTask _levelTask = LevelTask::ClearingArea;
    engine::Ref<engine::GameObject> _clearingAreaUI;
    engine::Ref<engine::GameObject> _runningUI;
    float _taskShowingDeley = 4;  // seconds
    int _areaLevel = 1;           // this level's number within its area, 1 to 3
    std::vector<engine::Ref<engine::Image>> _indicators;
    engine::Ref<FinishTrigger> _finish;
};

}  // namespace game

HB_ENUM_NAMES(game::LevelInfoManager::LevelTask, "ClearingArea", "Running")
