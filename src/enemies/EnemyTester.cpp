#include "enemies/EnemyTester.h"

#include "core/ObjectPooler.h"
#include "level/LevelManager.h"
#include "platform/ReflectionBuilder.h"
#include "platform/Time.h"

namespace game {

HB_REGISTER(EnemyTester)

void EnemyTester::Reflect(engine::Reflector<EnemyTester>& r) {
    r.Field("_spawnRate", &EnemyTester::_spawnRate);
}

void EnemyTester::Awake() {
    _spawnTimer = MyTimer(_spawnRate);
}

void EnemyTester::Update() {
    LevelManager* level = LevelManager::Instance;
    if (!level || !level->LevelStarted()) return;
    _spawnTimer.Tick(engine::Time::deltaTime());
    if (!_spawnTimer.Finished()) return;
    _spawnTimer.Reset();
    if (ObjectPooler* pool = ObjectPooler::Instance)
        pool->SpawnObjectFromPool("TestEnemy", transform().position(), transform().rotation());
}

}  // namespace game
