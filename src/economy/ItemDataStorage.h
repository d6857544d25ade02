#pragma once
// The icons of all item kinds, as one data asset listing the item assets.
#include <memory>
#include <vector>

#include "economy/ItemData.h"
#include "platform/data/Asset.h"
#include "platform/data/Reflection.h"

namespace game {

class ItemDataStorage : public engine::Asset {
    HB_REFLECT(ItemDataStorage, engine::Asset)
public:
    ItemDataStorage() = default;
    // A storage made in code owns its entries.
    explicit ItemDataStorage(std::vector<std::shared_ptr<const ItemData>> datas);

    // The first entry for name in list order; nullptr when the list has none (empty slots in
    // the list are skipped).
    const ItemData* GetData(ItemName name) const;

private:
    std::vector<const ItemData*> _datas;
    std::vector<std::shared_ptr<const ItemData>> _owned;
};

}  // namespace game
