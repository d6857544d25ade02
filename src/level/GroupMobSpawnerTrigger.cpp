/*
 * Spawns pooled mobs evenly spaced on a circle, driven by a timer that runs while the player is
 * inside, the source lives and enough mobs are available. The available count ties it together:
 * spawning lowers it, and a callback registered with each mob's stats raises it again. Start must
 * have filled the pool under the same tag that SpawnGroup asks for.
 */
#include "level/GroupMobSpawnerTrigger.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "combat/PlayerAimBehaviour.h"
#include "core/ObjectPooler.h"
#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(GroupMobSpawnerTrigger)

void GroupMobSpawnerTrigger::Reflect(engine::Reflector<GroupMobSpawnerTrigger>& r) {
    r.Field(HB_FIELD(_entityStats))
        .Field(HB_FIELD(_mobToSpawn))
        .Field(HB_FIELD(_spawnPoint))
        .Field(HB_FIELD(_groupSize))
        .Field(HB_FIELD(_spawnRadius))
        .Field(HB_FIELD(_spawnDeley))
        .Field(HB_FIELD(_enableHandicap));
}

void GroupMobSpawnerTrigger::Awake() {
    _player = engine::FindObjectOfType<PlayerBehaviour>();
    if (PlayerBehaviour* p = _player.get()) _playerAim = p->Aim();
    _collider = gameObject().GetComponent<engine::BoxCollider>();
    _spawnTimer = MyTimer(_spawnDeley, 0, true);
    _aviableMobsCount = _groupSize;
}

std::string GroupMobSpawnerTrigger::PoolTag() const {
    engine::GameObject* mob = _mobToSpawn.get();
    return std::string(PoolPrefix) + (mob ? mob->name() : std::string());
}

void GroupMobSpawnerTrigger::Start() {
    engine::GameObject* mob = _mobToSpawn.get();
    // Awake may have run before the player had its aim component, so the lookup is tried again
    // here.
    if (!_playerAim && _player) _playerAim = _player->Aim();
    ObjectPooler* pool = ObjectPooler::Instance;
    if (!mob || !pool) return;
    pool->AddPoolForced(PoolTag(), mob, std::min(_groupSize, MaxPoolGrowth));
}

bool GroupMobSpawnerTrigger::PlayerInRange() const {
    return SpawnedMobs::PlayerInside(_collider, _player.get());
}

// A missing source counts as dead, so a spawner without one stays idle.
bool GroupMobSpawnerTrigger::EntityIsDead() const {
    EntityStats* source = _entityStats.get();
    return !source || source->IsDead();
}

int GroupMobSpawnerTrigger::HandicapCount() const {
    PlayerAimBehaviour* aim = _playerAim.get();
    if (!aim && _player) aim = _player->Aim();
    int dead = aim ? aim->DeadAllyCount() : 0;
    // Counted in fifths, so that whole results stay whole (0.8f * 5 is not quite 4).
    double fifths = static_cast<double>(5 - dead) * _groupSize;
    return engine::Mathf::RoundHalfToEven(static_cast<float>(fifths / 5.0));
}

int GroupMobSpawnerTrigger::GroupCount() const {
    return _enableHandicap ? HandicapCount() : _groupSize;
}

void GroupMobSpawnerTrigger::Update() {
    // The timer ticks only past this check, so leaving the box pauses the delay without resetting
    // it.
    if (!PlayerInRange() || EntityIsDead() || _aviableMobsCount < GroupCount()) return;
    _spawnTimer.Tick(engine::Time::deltaTime());
    if (!_spawnTimer.Finished()) return;
    SpawnGroup();
    _spawnTimer.Reset();
}

void GroupMobSpawnerTrigger::SpawnGroup() {
    const int n = GroupCount();
    ObjectPooler* pool = ObjectPooler::Instance;
    // The group size is checked here because the step below divides by it.
    if (n <= 0 || !pool || !_mobToSpawn || _groupSize <= 0) return;
    const engine::Transform& centre = _spawnPoint ? _spawnPoint->transform() : transform();
    const std::string tag = PoolTag();
    // The step is the whole group's even when the handicap shrinks it, so a smaller group
    // fills only part of the ring, starting one step past angle 0.
    const int step = 360 / _groupSize;
    // A group of 3 has a step of 120 and stands at 120, 240 and 360 degrees; cut to 2, it uses
    // just the first two.
    for (int i = 1; i <= n; ++i) {
        float a = glm::radians(static_cast<float>(step * i));
        engine::Vector3 at = centre.position() + engine::Vector3(_spawnRadius * std::cos(a), 0,
                                                                 _spawnRadius * std::sin(a));
        engine::GameObject* copy = pool->SpawnObjectFromPool(tag, at, centre.rotation());
        EntityStats* stats = copy ? copy->GetComponent<EntityStats>() : nullptr;
        // The count drops only for a mob that is really being watched, since one without a
        // callback could never give its place back.
        if (stats && _spawned.Watch(*stats, [this] { ++_aviableMobsCount; })) --_aviableMobsCount;
    }
}

}  // namespace game
