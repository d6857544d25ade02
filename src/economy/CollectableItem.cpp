#include "economy/CollectableItem.h"

#include "economy/Inventory.h"
#include "platform/ReflectionBuilder.h"
#include "platform/Trace.h"

namespace game {

HB_REGISTER(CollectableItem)

void CollectableItem::Reflect(engine::Reflector<CollectableItem>& r) {
    r.Field("Item", &CollectableItem::Item).Field("Count", &CollectableItem::Count);
}

void CollectableItem::HandleInterraction() {
    gameObject().SetActive(false);
    Inventory::AddItem(Item, Count);
    engine::Trace::Write(
        "pickup", {{"who", gameObject().name()}, {"item", ToString(Item)}, {"count", Count}});
}

}  // namespace game
