/*
 * Counts time while the level is running and, each time the timer runs out, rearms it and asks the
 * pool for one enemy.
 */
#include "enemies/EnemyTester.h"

#include "core/LevelStatus.h"
#include "core/ObjectPooler.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(EnemyTester)

void EnemyTester::Reflect(engine::Reflector<EnemyTester>& r) {
    r.Field(HB_FIELD(_spawnRate));
}

void EnemyTester::Awake() {
    _spawnTimer = MyTimer(_spawnRate);
}

void EnemyTester::Update() {
    if (!LevelStatus::Started()) return;
    _spawnTimer.Tick(engine::Time::deltaTime());
    if (!_spawnTimer.Finished()) return;
    // Rearmed before the pool is looked up, so a missing pool costs one spawn, not a retry every
    // frame.
    _spawnTimer.Reset();
    if (ObjectPooler* pool = ObjectPooler::Instance)
        pool->SpawnObjectFromPool("TestEnemy", transform().position(), transform().rotation());
}

}  // namespace game
