#pragma once
// The pooled dormant cannibal: each time the pool hands it out it comes back to life dormant,
// with the player as its target, so it plays its wake-up at once.
#include "core/IPooledObject.h"
#include "enemies/TriggerableCannibalBehaviour.h"

namespace game {

class TransformedEnemyBehaviour : public TriggerableCannibalBehaviour, public IPooledObject {
    HB_REFLECT(TransformedEnemyBehaviour, TriggerableCannibalBehaviour)
public:
    void OnObjectSpawn() override;
};

}  // namespace game
