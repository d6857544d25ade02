/*
 * Changes the layer and the targeting flag of the listed enemies in Awake, and puts both back when
 * the watched entity's death event fires. Empty references are skipped, as enemies may be gone by
 * then.
 */
#include "level/EntityCombatBlocker.h"

#include "core/GameConstants.h"
#include "enemies/EnemyBehaviour.h"
#include "entities/EntityStats.h"
#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(EntityCombatBlocker)

void EntityCombatBlocker::Reflect(engine::Reflector<EntityCombatBlocker>& r) {
    r.Field(HB_FIELD(_enemiesToBlock)).Field(HB_FIELD(_target));
}

void EntityCombatBlocker::Awake() {
    for (auto& e : _enemiesToBlock) {
        if (EnemyBehaviour* enemy = e.get()) {
            enemy->gameObject().SetLayer(0);
            enemy->CanFindTarget = false;
        }
    }
    if (EntityStats* target = _target.get())
        _diedSubscription = target->OnDied.Subscribe([this] { Release(); }, this);
}

// The callback holds this, so it must not outlive the blocker if the target does.
void EntityCombatBlocker::OnDestroy() {
    if (EntityStats* target = _target.get()) target->OnDied.Unsubscribe(_diedSubscription);
}

void EntityCombatBlocker::Release() {
    _released = true;
    for (auto& e : _enemiesToBlock) {
        EnemyBehaviour* enemy = e.get();
        if (!enemy) continue;
        // One that died while held stays off the entity layers.
        if (!enemy->Stats() || !enemy->Stats()->IsDead())
            enemy->gameObject().SetLayer(GameConstants::EnemyLayerIndex);
        // Unlike the layer, the flag is restored for dead enemies too.
        enemy->CanFindTarget = true;
    }
}

}  // namespace game
