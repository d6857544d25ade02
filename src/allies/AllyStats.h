#pragma once
// The allies' health: a hit lands even on the dead, so every further hit raises the damage
// and death events again.
#include "entities/EntityStats.h"

namespace game {

class AllyStats : public EntityStats {
    HB_REFLECT(AllyStats, EntityStats)
public:
    void TakeDamage(float damage) override;
};

}  // namespace game
