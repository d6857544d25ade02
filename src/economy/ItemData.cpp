/*
 * Pairs an item kind with its icon path; the fields come from reflected data or from the
 * constructor.
 */
#include "economy/ItemData.h"

#include <utility>

#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(ItemData)

void ItemData::Reflect(engine::Reflector<ItemData>& r) {
    r.Field(HB_FIELD(_name)).Field(HB_FIELD(_icon));
}

ItemData::ItemData(ItemName name, std::string icon) : _name(name), _icon(std::move(icon)) {}

}  // namespace game
