/*
 * Gives a reused cannibal fresh timers after the shared respawn, and lets it avoid others only
 * while it moves.
 */
#include "enemies/SpawnedEnemyBehaviour.h"

#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(SpawnedEnemyBehaviour)

void SpawnedEnemyBehaviour::Reflect(engine::Reflector<SpawnedEnemyBehaviour>&) {}

void SpawnedEnemyBehaviour::Update() {
    TestEnemyBehaviour::Update();
    // Written every frame, so a value set elsewhere lasts only until the next update.
    EnableAvoiding = _isMoved;
}

void SpawnedEnemyBehaviour::OnObjectSpawn() {
    RespawnChasingPlayer();
    _avoidTimer = MyTimer(0.5f, 0.5f, true);
    _attackTimer = MyTimer(_attackRate, 0, true);
    _hitReactionTimer = MyTimer(1, 0, true);
    // The first rescan is due at once.
    _scanWatch = StopWatch(10, true);
}

}  // namespace game
