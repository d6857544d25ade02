#pragma once
// The shop button's badge: lit on the menu's first frame when some listed weapon is affordable
// and not yet owned.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class Image;
}

namespace game {

class WeaponData;

class ShopNotification : public engine::Component {
    HB_REFLECT(ShopNotification, engine::Component)

protected:
    void Start() override;

private:
    engine::Ref<engine::Image> _notificationImage;
    std::vector<const WeaponData*> _weapons;
};

}  // namespace game
