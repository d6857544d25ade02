/*
 * Collecting hides the pickup, adds its count to the inventory in memory and writes a trace row.
 */
#include "economy/CollectableItem.h"

#include "economy/Inventory.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/services/Trace.h"

namespace game {

HB_REGISTER(CollectableItem)

void CollectableItem::Reflect(engine::Reflector<CollectableItem>& r) {
    r.Field(HB_FIELD(Item)).Field(HB_FIELD(Count));
}

void CollectableItem::HandleInterraction() {
    gameObject().SetActive(false);
    // Inventory::Initialize must have run by now, otherwise this throws.
    Inventory::AddItem(Item, Count);
    engine::Trace::Write(
        "pickup", {{"who", gameObject().name()}, {"item", ToString(Item)}, {"count", Count}});
}

}  // namespace game
