/*
 * Runs one level from start to result: it counts the enemies, adds up points as they die, and ends
 * in a win or a defeat. Both endings set the same finished flag first, so whichever comes first
 * shuts out the other. Each then announces its result through OnLevelFinished, reports the figures
 * and goes on to scene 0 after a delay. The current level index is static and outlives the
 * manager, while the saved copy is read back in Awake.
 */
#include "level/LevelManager.h"

#include <cmath>

#include "core/GameConstants.h"
#include "economy/Inventory.h"
#include "economy/SaveSystem.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/MomBehaviour.h"
#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "level/LevelInfoManager.h"
#include "level/UILevelStarter.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/Application.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/services/Preferences.h"
#include "platform/services/Trace.h"
#include "platform/time/Time.h"
#include "services/AnalyticsEventsHandler.h"

namespace game {

HB_REGISTER(LevelManager)

void LevelManager::Reflect(engine::Reflector<LevelManager>& r) {
    r.Field(HB_FIELD(_nextLevelIndex));
    r.Method(HB_METHOD(RestartLevel));
    r.Method(HB_METHOD(LoadNextLevel));
    r.Method(HB_METHOD(SaveAll));
    r.Method(HB_METHOD(FinishLevel));
}

void LevelManager::Awake() {
    Instance = this;
    LevelStatus::SetCurrent(this);
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);
    engine::Application::SetSleepTimeout(engine::Application::NeverSleep);
    engine::Log::SetDebugEnabled(false);

    _starter = engine::FindObjectOfType<UILevelStarter>();
    if (UILevelStarter* s = _starter.get())
        s->OnLevelStarted.Subscribe([this] { StartLevel(); }, this);
    _infoManager = engine::FindObjectOfType<LevelInfoManager>(true);

    if (!Inventory::Initialized()) Inventory::Initialize();
    engine::Preferences& store = engine::Preferences::Current();
    // With nothing saved yet both values fall back to 0, which LevelLoader takes as no level to
    // forward to.
    CurrentLevelIndex = store.GetInt(SaveSystem::CurrentLevelIndex, 0);
    _levelLoopNumber = store.GetInt(SaveSystem::LevelLoopNumber, 0);
}

void LevelManager::Start() {
    _player = engine::FindObjectOfType<PlayerBehaviour>();
    if (PlayerBehaviour* p = _player.get(); p && p->Stats())
        p->Stats()->OnDied.Subscribe([this] { OnPlayerDead(); }, this);
    // The census runs once, so enemies created later add nothing to the totals and their deaths
    // are not scored here.
    Census();
}

void LevelManager::Census() {
    for (EnemyBehaviour* enemy : engine::FindObjectsOfType<EnemyBehaviour>()) {
        EntityStats* stats = enemy->Stats();
        // Mothers are the level's targets.
        if (dynamic_cast<MomBehaviour*>(enemy)) {
            _targetEnemies.emplace_back(enemy);
            if (stats) stats->OnDiedCB.Subscribe([this](EntityStats* s) { OnTargetDead(s); }, this);
            // Totals are sums of points, not heads: two mothers worth 3 points each make a target
            // count of 6.
            _targetsCount += enemy->Points();
        } else if (enemy->gameObject().layer() != GameConstants::AllyLayerIndex) {
            _enemies.emplace_back(enemy);
            if (stats) stats->OnDiedCB.Subscribe([this](EntityStats* s) { OnEnemyDead(s); }, this);
            _enemyCount += enemy->Points();
        }
    }
}

void LevelManager::OnEnemyDead(EntityStats* stats) {
    if (!stats) return;
    if (auto* enemy = stats->gameObject().GetComponent<EnemyBehaviour>())
        _gainedScore += enemy->Points();
}

// Despite its name, _targetsLeft counts up from the points of dead targets, and the level can be
// won once it reaches _targetsCount.
void LevelManager::OnTargetDead(EntityStats* stats) {
    if (!stats) return;
    if (auto* enemy = stats->gameObject().GetComponent<EnemyBehaviour>())
        _targetsLeft += enemy->Points();
}

void LevelManager::Update() {
    _finishTimer.Tick(engine::Time::deltaTime());
}

// Every callback registered here holds this, so each is removed from publishers that may still be
// alive.
void LevelManager::OnDestroy() {
    if (UILevelStarter* s = _starter.get()) s->OnLevelStarted.UnsubscribeOwner(this);
    if (PlayerBehaviour* p = _player.get(); p && p->Stats())
        p->Stats()->OnDied.UnsubscribeOwner(this);
    for (auto* list : {&_targetEnemies, &_enemies})
        for (auto& e : *list)
            if (EnemyBehaviour* enemy = e.get(); enemy && enemy->Stats())
                enemy->Stats()->OnDiedCB.UnsubscribeOwner(this);
    // Never leave the static pointing at a destroyed manager between scenes.
    if (Instance == this) Instance = nullptr;
    LevelStatus::ClearCurrent(this);
}

// With 10 enemy and 5 target points in the level, 4 and 5 of them gained give 9 / 15 = 0.6.
float LevelManager::LevelProgress() const {
    return engine::Mathf::InverseLerp(0.0f, static_cast<float>(_enemyCount + _targetsCount),
                                      static_cast<float>(_gainedScore + _targetsLeft));
}

std::string LevelManager::TaskName() const {
    LevelInfoManager* info = _infoManager.get();
    if (!info) info = LevelInfoManager::Instance;
    auto task = info ? info->Task() : LevelInfoManager::LevelTask::ClearingArea;
    return std::string(engine::EnumName(task));
}

// A repeated start is ignored, so the silver baseline and the timer are set once. The baseline is
// read after the event, so silver that a handler adds on the spot does not count as earned in the
// level.
void LevelManager::StartLevel() {
    if (_levelStarted) return;
    _levelStarted = true;
    OnLevelStarted.Raise();
    _startSilverCount = Inventory::GetItemCount(ItemName::Silver);
    _finishTimer.Start();

    const engine::Scene& scene = engine::SceneManager::GetActiveScene();
    std::string task = TaskName();
    engine::Trace::Write("level_started",
                         {{"level", scene.buildIndex()}, {"name", scene.name()}, {"task", task}});
    if (AnalyticsEventsHandler* a = AnalyticsEventsHandler::Instance)
        a->SendStart(scene.buildIndex(), scene.name(), task);
}

void LevelManager::OnPlayerDead() {
    if (_levelFinished) return;
    _levelFinished = true;
    _announcedResult = false;
    OnLevelFinished.Raise(false);
    // Goes back to the saved inventory, so what was gained in the lost attempt is not kept; the
    // report accordingly gives 0 silver.
    Inventory::LoadValuesFromSave();
    StartCoroutine(ReloadRoutine(DefeatReloadDeley));
    ReportEnd(_levelLoopNumber, false, 0);
}

// Refused until the dead targets' points reach the total; a level without targets passes at once,
// as 0 is not below 0.
void LevelManager::FinishLevel() {
    if (_levelFinished || _targetsLeft < _targetsCount) return;
    // The report needs the loop in which this level was played, so the number is kept before it
    // can go up.
    int reportedLoop = _levelLoopNumber;
    // A next index below the current one means the level order has wrapped round: going from 12 to
    // 3 starts a new loop, going from 3 to 4 does not.
    if (_nextLevelIndex < CurrentLevelIndex) ++_levelLoopNumber;
    CurrentLevelIndex = _nextLevelIndex;
    // Set before the announcement, which FinishRoutine makes later, so a player dying during that
    // wait no longer turns the win into a defeat.
    _levelFinished = true;
    // Progress is saved before any waiting, so quitting during the victory screen does not lose
    // it.
    SaveSystem::SaveAll(CurrentLevelIndex, _levelLoopNumber);
    StartCoroutine(FinishRoutine());
    ReportEnd(reportedLoop, true, Inventory::GetItemCount(ItemName::Silver) - _startSilverCount);
}

void LevelManager::ReportEnd(int loopNumber, bool victory, int silver) {
    // The active scene is still the level just played, because loading waits in a coroutine, even
    // though CurrentLevelIndex may already name the next one.
    const engine::Scene& scene = engine::SceneManager::GetActiveScene();
    std::string task = TaskName();
    // Whole seconds, the fraction dropped.
    int seconds = static_cast<int>(std::trunc(_finishTimer.Time()));
    engine::Trace::Write("level_finished", {{"level", scene.buildIndex()},
                                            {"name", scene.name()},
                                            {"result", victory ? "Victory" : "Defeat"},
                                            {"seconds", seconds}});
    if (AnalyticsEventsHandler* a = AnalyticsEventsHandler::Instance)
        a->SendEnd(scene.buildIndex(), scene.name(), task, loopNumber, victory, seconds, silver);
}

engine::Routine LevelManager::ReloadRoutine(float delay) {
    co_await engine::WaitSeconds(delay);
    LoadNextLevel();
}

engine::Routine LevelManager::FinishRoutine() {
    // The text must match the name given to LevelTask::Running; a renamed entry would bring back
    // the one-second pause.
    float wait = TaskName() == "Running" ? 0.0f : 1.0f;
    // A zero wait still resumes on a later frame, as the engine promises for every wait.
    co_await engine::WaitSeconds(wait);
    _announcedResult = true;
    OnLevelFinished.Raise(true);
    StartCoroutine(LoadRoutine(VictoryLoadDeley));
}

engine::Routine LevelManager::LoadRoutine(float delay) {
    co_await engine::WaitSeconds(delay + 1);
    LoadNextLevel();
}

void LevelManager::RestartLevel() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
}

// Scene 0 is a stopover from which LevelLoader forwards to CurrentLevelIndex. A win has already
// moved that index on, while a defeat leaves it alone and so replays the same level.
void LevelManager::LoadNextLevel() {
    engine::SceneManager::LoadScene(0);
}

void LevelManager::SaveAll() {
    SaveSystem::SaveAll(CurrentLevelIndex, _levelLoopNumber);
}

}  // namespace game
