#include "level/LevelManager.h"

#include "economy/Inventory.h"
#include "economy/SaveSystem.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/Preferences.h"
#include "platform/ReflectionBuilder.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace game {

HB_REGISTER(LevelManager)

void LevelManager::Reflect(engine::Reflector<LevelManager>& r) {
    r.Field("_nextLevelIndex", &LevelManager::_nextLevelIndex);
    r.Method("RestartLevel", &LevelManager::RestartLevel);
    r.Method("LoadNextLevel", &LevelManager::LoadNextLevel);
    r.Method("SaveAll", &LevelManager::SaveAll);
}

void LevelManager::Awake() {
    Instance = this;
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);
    engine::Application::SetSleepTimeout(engine::Application::NeverSleep);
    engine::Log::SetDebugEnabled(false);
    if (!Inventory::Initialized()) Inventory::Initialize();
    engine::Preferences& store = engine::Preferences::Current();
    CurrentLevelIndex = store.GetInt(SaveSystem::CurrentLevelIndex, 0);
    _levelLoopNumber = store.GetInt(SaveSystem::LevelLoopNumber, 0);
}

void LevelManager::Update() { _finishTimer.Tick(engine::Time::deltaTime()); }

void LevelManager::OnDestroy() {
    // Never leave the static pointing at a destroyed manager between scenes.
    if (Instance == this) Instance = nullptr;
}

float LevelManager::LevelProgress() const {
    return engine::Mathf::InverseLerp(0.0f, static_cast<float>(_enemyCount + _targetsCount),
                                      static_cast<float>(_gainedScore + _targetsLeft));
}

void LevelManager::RestartLevel() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex());
}

void LevelManager::LoadNextLevel() { engine::SceneManager::LoadScene(0); }

void LevelManager::SaveAll() { SaveSystem::SaveAll(); }

}  // namespace game
