#pragma once
// The state of one attempt at a level: the flags that gate input, AI and damage everywhere,
// the counters the level's progress is derived from, the playing-time stopwatch, and the
// process-wide index of the level to play. Every level scene holds exactly one.
#include <optional>
#include <string>
#include <vector>

#include "core/LevelStatus.h"
#include "core/StopWatch.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"
#include "platform/time/Routine.h"

namespace game {

class EnemyBehaviour;
class EntityStats;
class LevelInfoManager;
class PlayerBehaviour;
class UILevelStarter;

class LevelManager : public engine::Component, public ILevelStatus {
    HB_REFLECT(LevelManager, engine::Component)
public:
    static inline LevelManager* Instance = nullptr;
    // Scene index of the level to play; outlives the scene.
    static inline int CurrentLevelIndex = 0;

    engine::Event<> OnLevelStarted;
    engine::Event<bool> OnLevelFinished;

    bool LevelStarted() const override { return _levelStarted; }
    bool LevelFinished() const override { return _levelFinished; }
    // The result OnLevelFinished has announced (true: victory); none before it is raised. A
    // screen that starts listening late shows the state from these.
    std::optional<bool> AnnouncedResult() const { return _announcedResult; }

    // Sums of the points already killed, despite the names.
    int EnemiesLeft() const { return _gainedScore; }
    int TargetsLeft() const { return _targetsLeft; }
    int EnemiesCount() const { return _enemyCount; }
    bool TargetComplated() const { return _targetsLeft >= _targetsCount; }
    // The killed fraction of all points, 0..1 (0 in a level without points).
    float LevelProgress() const override;
    int LevelLoopNumber() const { return _levelLoopNumber; }
    int NextLevelIndex() const { return _nextLevelIndex; }
    float PlayingTime() const { return _finishTimer.Time(); }

    void RestartLevel();
    void LoadNextLevel();
    void SaveAll();
    // The victory: ignored after the end and while a target is alive. The finish trigger
    // calls it; designer events may too.
    void FinishLevel();

    // Leaving after a defeat and after a victory's finish wait.
    static constexpr float DefeatReloadDeley = 4;  // seconds
    static constexpr float VictoryLoadDeley = 4;   // seconds, plus one more in the load routine

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend struct LevelManagerAccess;  // tests set the counters and flags directly

    void StartLevel();
    void OnPlayerDead();
    void OnEnemyDead(EntityStats* stats);
    void OnTargetDead(EntityStats* stats);
    void Census();
    engine::Routine ReloadRoutine(float delay);
    engine::Routine FinishRoutine();
    engine::Routine LoadRoutine(float delay);
    std::string TaskName() const;
    void ReportEnd(int loopNumber, bool victory, int silver);

    engine::Ref<PlayerBehaviour> _player;
    engine::Ref<UILevelStarter> _starter;
    engine::Ref<LevelInfoManager> _infoManager;
    std::vector<engine::Ref<EnemyBehaviour>> _targetEnemies;
    std::vector<engine::Ref<EnemyBehaviour>> _enemies;

    bool _levelStarted = false;
    bool _levelFinished = false;
    std::optional<bool> _announcedResult;
    int _nextLevelIndex = 1;
    int _enemyCount = 0;
    int _gainedScore = 0;
    int _targetsCount = 0;
    int _targetsLeft = 0;
    StopWatch _finishTimer{0, false};
    int _levelLoopNumber = 0;
    int _startSilverCount = 0;
};

// Write access to the manager's counters and flags, for tests that need a level in a given
// state without playing up to it.
struct LevelManagerAccess {
    static void SetCounts(LevelManager& m, int enemyCount, int gainedScore, int targetsCount,
                          int targetsLeft) {
        m._enemyCount = enemyCount;
        m._gainedScore = gainedScore;
        m._targetsCount = targetsCount;
        m._targetsLeft = targetsLeft;
    }
    static StopWatch& FinishTimer(LevelManager& m) { return m._finishTimer; }
    static void SetStarted(LevelManager& m) { m._levelStarted = true; }
    static void SetFinished(LevelManager& m) { m._levelFinished = true; }
    static void SetLoopNumber(LevelManager& m, int n) { m._levelLoopNumber = n; }
};

}  // namespace game
