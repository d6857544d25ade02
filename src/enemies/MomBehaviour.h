#pragma once
// The mother: a stationary enemy that brings out children from the pool while the player is
// near, the first at once. Mothers are a level's targets: the level is won only once they die.
#include "core/MyTimer.h"
#include "core/StopWatch.h"
#include "enemies/EnemyBehaviour.h"

namespace game {

class MomBehaviour : public EnemyBehaviour {
    HB_REFLECT(MomBehaviour, EnemyBehaviour)
public:
    // The pool of children grows by this many per mother while it holds at most PoolLimit.
    static constexpr int ChildrenPerMother = 5;
    static constexpr int PoolLimit = 9;

    static int SpawnTriggerParam();

    const MyTimer& SpawnTimer() const { return _spawnTimer; }
    float StartSpawnRange() const { return _startSpawnRange; }

    void SpawnChild();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

    float _spawnRate = 1;        // seconds
    float _startSpawnRange = 1;  // units: spawns only while the player is this near
    engine::Ref<engine::GameObject> _spawnPoint;
    engine::Ref<engine::GameObject> _childPrefab;  // its name is the pool tag
    engine::Ref<engine::GameObject> _spawnFX;      // restarted at each birth; may be absent
    StopWatch _findTargetWatch;
    MyTimer _spawnTimer;
};

}  // namespace game
