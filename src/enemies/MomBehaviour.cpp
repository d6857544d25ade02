/*
 * Brings out children on a timer that runs only while the player is in range. Start enlarges the
 * pool filed under the child prefab's name, and SpawnChild later draws from it by that same name,
 * so both need the prefab and the pooler; without either they do nothing.
 */
#include "enemies/MomBehaviour.h"

#include <glm/geometric.hpp>

#include "core/LevelStatus.h"
#include "core/ObjectPooler.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(MomBehaviour)

void MomBehaviour::Reflect(engine::Reflector<MomBehaviour>& r) {
    r.Field(HB_FIELD(_spawnRate))
        .Field(HB_FIELD(_startSpawnRange))
        .Field(HB_FIELD(_spawnPoint))
        .Field(HB_FIELD(_childPrefab))
        .Field(HB_FIELD(_spawnFX));
}

int MomBehaviour::SpawnTriggerParam() {
    static const int id = engine::Animator::StringToHash("Spawn");
    return id;
}

void MomBehaviour::Awake() {
    EnemyBehaviour::Awake();
    _findTargetWatch = StopWatch(0, true);
    // Starts finished: the first child comes in the first frame the player is near.
    _spawnTimer = MyTimer(_spawnRate, _spawnRate, true);
}

void MomBehaviour::Start() {
    engine::GameObject* child = _childPrefab.get();
    ObjectPooler* pool = ObjectPooler::Instance;
    if (!child || !pool) return;
    // Keeps many mothers from growing the pool without end. From an empty pool the first mother
    // brings it to 5 and the second to 10; a third finds more than 9 and adds none.
    if (pool->GetPooledObjectsCount(child->name()) <= PoolLimit)
        pool->AddPoolForced(child->name(), child, ChildrenPerMother);
}

void MomBehaviour::Update() {
    EnemyBehaviour::Update();
    if (!LevelStatus::Started() || (_stats && _stats->IsDead())) return;
    const float dt = engine::Time::deltaTime();
    _findTargetWatch.Tick(dt);
    if (!CanFindTarget) return;
    PlayerBehaviour* player = Player();
    if (!player ||
        glm::length(player->transform().position() - transform().position()) > _startSpawnRange)
        return;
    // The timer pauses while the player is away and keeps its progress: with a rate of 1 s,
    // leaving after 0.6 s means 0.4 s more on return.
    _spawnTimer.Tick(dt);
    if (!_spawnTimer.Finished()) return;
    _spawnTimer.Reset();
    SpawnChild();
    if (_animator) _animator->SetTrigger(SpawnTriggerParam());
}

void MomBehaviour::SpawnChild() {
    engine::GameObject* child = _childPrefab.get();
    ObjectPooler* pool = ObjectPooler::Instance;
    if (!child || !pool) return;
    engine::GameObject* point = _spawnPoint.get();
    // Without a spawn point the child appears at the mother's own position.
    engine::Vector3 at = point ? point->transform().position() : transform().position();
    pool->SpawnObjectFromPool(child->name(), at, transform().rotation());
    if (engine::GameObject* fx = _spawnFX.get()) {
        // Switched off first because activating an effect still on from the last birth would not
        // restart it.
        fx->SetActive(false);
        fx->SetActive(true);
    }
}

}  // namespace game
