#pragma once
// A chest that can be broken open: the player (or anything else but an ally) breaks it, and
// the pickup hidden inside stays behind in the world.
#include "entities/EntityBehaviour.h"
#include "platform/time/SceneEvent.h"

namespace game {

class ConsumableItem;

class ChestBehaviour : public EntityBehaviour {
    HB_REFLECT(ChestBehaviour, EntityBehaviour)
public:
    engine::SceneEvent OnDestroyed;
    engine::SceneEvent OnHitted;

    ConsumableItem* ItemToDrop() const { return _itemToDrop; }

    // Allies leave chests alone: their hits do nothing.
    void TakeDamage(const AttackInfo& info) override;
    void HandleHit();

protected:
    void Awake() override;
    void OnDestroy() override;
    void ProcessDeath() override;

private:
    ConsumableItem* _itemToDrop = nullptr;
    engine::Event<>::Id _hitSubscription = 0;
};

}  // namespace game
