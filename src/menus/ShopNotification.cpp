/*
 * Looks once, at start, for a listed weapon that is not owned and costs no more than the silver
 * held, and shows or hides the badge through its alpha.
 */
#include "menus/ShopNotification.h"

#include "combat/WeaponData.h"
#include "economy/Inventory.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/ui/Image.h"

namespace game {

HB_REGISTER(ShopNotification)

void ShopNotification::Reflect(engine::Reflector<ShopNotification>& r) {
    r.Field(HB_FIELD(_notificationImage)).Field(HB_FIELD(_weapons));
}

void ShopNotification::Start() {
    engine::Image* badge = _notificationImage.get();
    if (!badge) return;
    Inventory::Initialize();
    const int silver = Inventory::GetItemCount(ItemName::Silver);
    for (const WeaponData* data : _weapons) {
        // An exact match counts: a price of 100 with 100 silver lights the badge. Null list
        // entries are skipped.
        if (data && data->Price() <= silver && !Inventory::GetWeaponStatus(data->Name())) {
            badge->color = engine::Color(1, 1, 1, 1);
            return;
        }
    }
    badge->color = engine::Color(1, 1, 1, 0);
}

}  // namespace game
