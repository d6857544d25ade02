/*
 * Lets pooled enemies out on a timer while the player is in the box, the source entity lives and
 * fewer than the allowed number are alive. Start grows the shared pool for the enemy's name before
 * Update begins to draw from it. Each copy taken is handed to SpawnedMobs, whose death callback
 * lowers the same count that Update tests, so a death reopens the gate.
 */
#include "level/MobSpawnerTrigger.h"

#include "core/ObjectPooler.h"
#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(MobSpawnerTrigger)

void MobSpawnerTrigger::Reflect(engine::Reflector<MobSpawnerTrigger>& r) {
    r.Field(HB_FIELD(_entityStats)).Field(HB_FIELD(_mobToSpawn)).Field(HB_FIELD(_spawnPoint));
}

void MobSpawnerTrigger::Awake() {
    _collider = gameObject().GetComponent<engine::BoxCollider>();
    _player = engine::FindObjectOfType<PlayerBehaviour>();
}

void MobSpawnerTrigger::Start() {
    engine::GameObject* mob = _mobToSpawn.get();
    ObjectPooler* pool = ObjectPooler::Instance;
    // The test is strictly greater: a pool of 8 copies is still grown, one of 9 is left alone.
    if (!mob || !pool || pool->GetPooledObjectsCount(mob->name()) > PoolLimit) return;
    pool->AddPoolForced(mob->name(), mob, PoolGrowth);
}

bool MobSpawnerTrigger::PlayerInRange() const {
    return SpawnedMobs::PlayerInside(_collider, _player.get());
}

bool MobSpawnerTrigger::EntityIsDead() const {
    EntityStats* source = _entityStats.get();
    return !source || source->IsDead();
}

void MobSpawnerTrigger::Update() {
    // The timer ticks only past this line, so time spent outside the box or at the limit does not
    // count towards the next spawn. With three alive, 3 > 2 holds and nothing spawns.
    if (!PlayerInRange() || EntityIsDead() || _activeMobsCount > MaxAlive - 1) return;
    _spawnTimer.Tick(engine::Time::deltaTime());
    if (!_spawnTimer.Finished()) return;
    Spawn();
    _spawnTimer.Reset();
}

void MobSpawnerTrigger::Spawn() {
    engine::GameObject* mob = _mobToSpawn.get();
    ObjectPooler* pool = ObjectPooler::Instance;
    if (!mob || !pool) return;
    const engine::Transform& at = _spawnPoint ? _spawnPoint->transform() : transform();
    engine::GameObject* copy = pool->SpawnObjectFromPool(mob->name(), at.position(), at.rotation());
    EntityStats* stats = copy ? copy->GetComponent<EntityStats>() : nullptr;
    // The count rises only if Watch accepts the copy, which keeps it equal to the number of death
    // callbacks still to come.
    if (stats && _spawned.Watch(*stats, [this] { --_activeMobsCount; })) ++_activeMobsCount;
}

}  // namespace game
