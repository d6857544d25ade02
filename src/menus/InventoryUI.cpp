/*
 * On waking, it gathers the child cells, gives each held item the next free cell and selects the
 * first cell. Later selections arrive through a cell's OnCellSelected event: HandleCellSelected
 * unmarks the old cell, then SelectCell marks the new one and redraws the large image and the
 * name. Item counts are read only on waking, so the grid does not follow later changes to the
 * inventory.
 */
#include "menus/InventoryUI.h"

#include "economy/Inventory.h"
#include "economy/ItemData.h"
#include "economy/ItemDataStorage.h"
#include "menus/InventoryCellUI.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsEventsHandler.h"

namespace game {

HB_REGISTER(InventoryUI)

void InventoryUI::Reflect(engine::Reflector<InventoryUI>& r) {
    r.Field(HB_FIELD(_dataStorage))
        .Field(HB_FIELD(_itemNameText))
        .Field(HB_FIELD(_selectedItemImage))
        .Method(HB_METHOD(LoadMainMenu));
}

void InventoryUI::Awake() {
    Inventory::Initialize();
    for (InventoryCellUI* cell : gameObject().GetComponentsInChildren<InventoryCellUI>(true)) {
        _cells.emplace_back(cell);
        // Subscribing with this as the owner lets OnDestroy drop the handler, so a cell that
        // outlives the screen cannot call into a destroyed object.
        cell->OnCellSelected.Subscribe([this](InventoryCellUI* c) { HandleCellSelected(c); }, this);
    }
    // Moves on only when an item is held, which leaves no gaps: with counts 0, 5 and 2, the second
    // item takes cell 0 and the third takes cell 1.
    std::size_t next = 0;
    for (ItemName item : AllItemNames) {
        if (Inventory::GetItemCount(item) == 0) continue;
        if (next >= _cells.size()) {
            engine::Log::Warningf(
                "InventoryUI on '{}' has {} cells, too few for every item held; give it one "
                "cell per item kind.",
                gameObject().name(), _cells.size());
            break;
        }
        // A held item without an entry still uses up a cell, which is given null data after the
        // warning.
        const ItemData* data = _dataStorage ? _dataStorage->GetData(item) : nullptr;
        if (!data)
            engine::Log::Warningf("InventoryUI on '{}': the item storage has no entry for {}.",
                                  gameObject().name(), ToString(item));
        _cells[next++]->SetData(data);
    }
    if (!_cells.empty()) SelectCell(_cells.front().get());
}

void InventoryUI::Start() {
    if (AnalyticsEventsHandler* a = AnalyticsEventsHandler::Instance)
        a->SendInventoryVisited("Visited");
}

void InventoryUI::OnDestroy() {
    for (auto& ref : _cells)
        if (InventoryCellUI* cell = ref.get()) cell->OnCellSelected.UnsubscribeOwner(this);
}

// Leaves the previous cell's mark alone; HandleCellSelected clears it first.
void InventoryUI::SelectCell(InventoryCellUI* cell) {
    if (!cell) return;
    _selectedCell = cell;
    cell->SetSelected(true);
    engine::Image* image = _selectedItemImage.get();
    engine::Text* name = _itemNameText.get();
    if (!cell->Data()) {
        // Zero alpha hides the picture while its old sprite stays set, so the branch for a filled
        // cell has to restore the alpha as well.
        if (image) image->color = engine::Color(1, 1, 1, 0);
        if (name) name->SetText("");
        return;
    }
    if (image) {
        image->color = engine::Color(1, 1, 1, 1);
        image->sprite = cell->Data()->Icon();
    }
    if (name) name->SetText(cell->Name());
}

void InventoryUI::HandleCellSelected(InventoryCellUI* cell) {
    // Unmarking comes first so that pressing the selected cell again ends with it marked.
    if (InventoryCellUI* selected = _selectedCell.get()) selected->SetSelected(false);
    SelectCell(cell);
}

void InventoryUI::LoadMainMenu() {
    engine::SceneManager::LoadScene(0);
}

}  // namespace game
