#pragma once
// The inventory screen: a grid of cells with the items held and their counts (in item order,
// empty cells after them), and the selected item shown large with its name.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class InventoryCellUI;
class ItemDataStorage;

class InventoryUI : public engine::Component {
    HB_REFLECT(InventoryUI, engine::Component)
public:
    void LoadMainMenu();
    void HandleCellSelected(InventoryCellUI* cell);
    void SelectCell(InventoryCellUI* cell);

    InventoryCellUI* SelectedCell() const { return _selectedCell.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    const ItemDataStorage* _dataStorage = nullptr;
    engine::Ref<engine::Text> _itemNameText;
    engine::Ref<engine::Image> _selectedItemImage;
    std::vector<engine::Ref<InventoryCellUI>> _cells;
    engine::Ref<InventoryCellUI> _selectedCell;
};

}  // namespace game
