#include "enemies/SpawnedEnemyBehaviour.h"

#include "enemies/RagdollController.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(SpawnedEnemyBehaviour)

void SpawnedEnemyBehaviour::Reflect(engine::Reflector<SpawnedEnemyBehaviour>&) {}

void SpawnedEnemyBehaviour::Awake() {
    TestEnemyBehaviour::Awake();
    _ragdoll = gameObject().GetComponentInChildren<RagdollController>(true);
}

void SpawnedEnemyBehaviour::Update() {
    TestEnemyBehaviour::Update();
    EnableAvoiding = _isMoved;
}

void SpawnedEnemyBehaviour::OnObjectSpawn() {
    if (_stats) _stats->ResetHealth();
    if (PlayerBehaviour* player = Player()) {
        SetTarget(player);
        SetPathfindingTarget(&player->transform());
    }
    if (_ragdoll) _ragdoll->DisablePuppet();
    _avoidTimer = MyTimer(0.5f, 0.5f, true);
    _attackTimer = MyTimer(_attackRate, 0, true);
    _hitReactionTimer = MyTimer(1, 0, true);
    // The first rescan is due at once.
    _scanWatch = StopWatch(10, true);
}

}  // namespace game
