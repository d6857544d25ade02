#include "enemies/TransformedEnemyBehaviour.h"

#include "enemies/RagdollController.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(TransformedEnemyBehaviour)

void TransformedEnemyBehaviour::Reflect(engine::Reflector<TransformedEnemyBehaviour>&) {}

void TransformedEnemyBehaviour::Awake() {
    TriggerableCannibalBehaviour::Awake();
    _ragdoll = gameObject().GetComponentInChildren<RagdollController>(true);
}

void TransformedEnemyBehaviour::OnObjectSpawn() {
    if (_stats) _stats->ResetHealth();
    if (PlayerBehaviour* player = Player()) {
        SetTarget(player);
        SetPathfindingTarget(&player->transform());
    }
    if (_ragdoll) _ragdoll->DisablePuppet();
    _isTriggered = false;
    _requireTriggering = true;
    _taskManager = TaskManager();
    _attackTimer = MyTimer(_attackRate, 0, true);
    _hitReactionTimer = MyTimer(1, 0, true);
    _findTargetWatch = StopWatch(10, true);
}

}  // namespace game
