#pragma once
// The designer data of one item kind: its icon on the inventory screen and the pickup labels.
#include <string>

#include "economy/ItemName.h"

namespace game {

class ItemData {
public:
    ItemData() = default;
    ItemData(ItemName name, std::string icon);

    ItemName Name() const { return _name; }
    // Path of the icon sprite.
    const std::string& Icon() const { return _icon; }

private:
    ItemName _name = ItemName::Bandages;
    std::string _icon;
};

}  // namespace game
