#pragma once
// An item that goes into the inventory when picked up: silver and the other collectable kinds.
// It is kept only if the level is won.
#include "economy/ConsumableItem.h"
#include "economy/ItemName.h"

namespace game {

class CollectableItem : public ConsumableItem {
    HB_REFLECT(CollectableItem, ConsumableItem)
public:
    ItemName Item = ItemName::Silver;
    int Count = 1;

protected:
    void HandleInterraction() override;
};

}  // namespace game
