#pragma once
// The head crab's health: attaching to a head counts as its death, so the level tallies it,
// but the crab stays on the head instead of being put away.
#include "entities/EntityStats.h"

namespace game {

class HeadCrabBehaviour;

class HeadCrabStats : public EntityStats {
    HB_REFLECT(HeadCrabStats, EntityStats)
public:
    HeadCrabStats() { _maxHealth = 1; }

    bool IsDead() const override;
    void TriggerDeath();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    HeadCrabBehaviour* _crab = nullptr;
    engine::Event<>::Id _attachedSubscription = 0;
};

}  // namespace game
