#pragma once
// The icon of one item kind, made by the designer as a data asset (data/assets/items/).
#include <string>

#include "economy/ItemName.h"
#include "platform/data/Asset.h"
#include "platform/data/Reflection.h"

namespace game {

class ItemData : public engine::Asset {
    HB_REFLECT(ItemData, engine::Asset)
public:
    ItemData() = default;
    ItemData(ItemName name, std::string icon);

    ItemName Name() const { return _name; }
    // Path of the icon sprite, under data/sprites/.
    const std::string& Icon() const { return _icon; }

private:
    ItemName _name = ItemName::Bandages;
    std::string _icon;
};

}  // namespace game
