#pragma once
// The designer's list of item data, looked up by item kind.
#include <memory>
#include <vector>

#include "economy/ItemData.h"

namespace game {

class ItemDataStorage {
public:
    ItemDataStorage() = default;
    explicit ItemDataStorage(std::vector<std::shared_ptr<const ItemData>> datas);

    // The first entry for name in list order; nullptr when the list has none (empty slots in
    // the list are skipped).
    const ItemData* GetData(ItemName name) const;

private:
    std::vector<std::shared_ptr<const ItemData>> _datas;
};

}  // namespace game
