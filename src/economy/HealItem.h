#pragma once
// A pickup that heals the player to full health.
#include "economy/ConsumableItem.h"

namespace game {

class HealItem : public ConsumableItem {
    HB_REFLECT(HealItem, ConsumableItem)

protected:
    void HandleInterraction() override;
};

}  // namespace game
