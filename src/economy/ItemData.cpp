#include "economy/ItemData.h"

#include <utility>

namespace game {

ItemData::ItemData(ItemName name, std::string icon) : _name(name), _icon(std::move(icon)) {}

}  // namespace game
