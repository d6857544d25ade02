/*
 * Returns a reused cannibal to dormancy after the shared respawn.
 */
#include "enemies/TransformedEnemyBehaviour.h"

#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(TransformedEnemyBehaviour)

void TransformedEnemyBehaviour::Reflect(engine::Reflector<TransformedEnemyBehaviour>&) {}

void TransformedEnemyBehaviour::OnObjectSpawn() {
    RespawnChasingPlayer();
    // Left true, this would let it chase during the new wake-up, since Update holds it back by
    // this flag alone.
    _isTriggered = false;
    _requireTriggering = true;
    _taskManager = TaskManager();
    _attackTimer = MyTimer(_attackRate, 0, true);
    _hitReactionTimer = MyTimer(1, 0, true);
    _findTargetWatch = StopWatch(10, true);
}

}  // namespace game
