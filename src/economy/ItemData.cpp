#include "economy/ItemData.h"

#include <utility>

#include "platform/ReflectionBuilder.h"

namespace game {

HB_REGISTER(ItemData)

void ItemData::Reflect(engine::Reflector<ItemData>& r) {
    r.Field("_name", &ItemData::_name).Field("_icon", &ItemData::_icon);
}

ItemData::ItemData(ItemName name, std::string icon) : _name(name), _icon(std::move(icon)) {}

}  // namespace game
