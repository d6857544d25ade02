/*
 * Finds an item's data by scanning a list of plain pointers, which is filled either through
 * reflection or from entries handed to the constructor.
 */
#include "economy/ItemDataStorage.h"

#include <utility>

#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(ItemDataStorage)

void ItemDataStorage::Reflect(engine::Reflector<ItemDataStorage>& r) {
    r.Field(HB_FIELD(_datas));
}

ItemDataStorage::ItemDataStorage(std::vector<std::shared_ptr<const ItemData>> datas)
    : _owned(std::move(datas)) {
    // _owned keeps the entries alive while _datas only points at them, so GetData searches one
    // list in both cases.
    for (const auto& d : _owned) _datas.push_back(d.get());
}

const ItemData* ItemDataStorage::GetData(ItemName name) const {
    for (const ItemData* data : _datas)
        if (data && data->Name() == name) return data;
    return nullptr;
}

}  // namespace game
