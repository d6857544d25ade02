#pragma once
// The pooled cannibal used by spawners: each time the pool hands it out it comes back to life
// chasing the player, with fresh timers and its ragdoll off.
#include "core/IPooledObject.h"
#include "enemies/TestEnemyBehaviour.h"

namespace game {

class SpawnedEnemyBehaviour : public TestEnemyBehaviour, public IPooledObject {
    HB_REFLECT(SpawnedEnemyBehaviour, TestEnemyBehaviour)
public:
    void OnObjectSpawn() override;
    const StopWatch& ScanWatch() const { return _scanWatch; }

protected:
    void Update() override;
};

}  // namespace game
