#include "economy/ItemDataStorage.h"

#include <utility>

namespace game {

ItemDataStorage::ItemDataStorage(std::vector<std::shared_ptr<const ItemData>> datas)
    : _datas(std::move(datas)) {}

const ItemData* ItemDataStorage::GetData(ItemName name) const {
    for (const auto& data : _datas)
        if (data && data->Name() == name) return data.get();
    return nullptr;
}

}  // namespace game
