#pragma once
// Lets enemies out one at a time while the player is in the trigger's box, at most three of
// them alive at once, until the source entity (a nest, a door) dies. They come from the pool
// and are not counted by the level's census.
#include "core/MyTimer.h"
#include "level/SpawnedMobs.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {
class BoxCollider;
}

namespace game {

class EntityStats;
class PlayerBehaviour;

class MobSpawnerTrigger : public engine::Component {
    HB_REFLECT(MobSpawnerTrigger, engine::Component)
public:
    static constexpr float SpawnPeriod = 1.5f;  // seconds
    static constexpr int MaxAlive = 3;
    // The pool gets PoolGrowth copies unless it already holds more than PoolLimit.
    static constexpr int PoolGrowth = 3;
    static constexpr int PoolLimit = 8;

    bool PlayerInRange() const;
    // The source entity is dead, or gone.
    bool EntityIsDead() const;
    int ActiveMobsCount() const { return _activeMobsCount; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Spawn();

    engine::Ref<EntityStats> _entityStats;
    engine::Ref<engine::GameObject> _mobToSpawn;  // its name is the pool tag
    engine::Ref<engine::GameObject> _spawnPoint;
    engine::BoxCollider* _collider = nullptr;
    engine::Ref<PlayerBehaviour> _player;
    MyTimer _spawnTimer{SpawnPeriod, 0, true};
    int _activeMobsCount = 0;
    SpawnedMobs _spawned;
};

}  // namespace game
