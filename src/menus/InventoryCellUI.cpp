/*
 * Draws one item kind with its count from the inventory and reports taps on itself. SetData stores
 * the kind and fills the icon and count, and UpdateCell goes through it again to refresh them. A
 * tap only raises OnCellSelected with this cell; the background changes when SetSelected is
 * called, so the listener decides which cell is shown as selected.
 */
#include "menus/InventoryCellUI.h"

#include <fmt/core.h>

#include "economy/Inventory.h"
#include "economy/ItemData.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

HB_REGISTER(InventoryCellUI)

void InventoryCellUI::Reflect(engine::Reflector<InventoryCellUI>& r) {
    r.Field(HB_FIELD(_raycaster))
        .Field(HB_FIELD(_eventSystem))
        .Field(HB_FIELD(_iconImage))
        .Field(HB_FIELD(_countText))
        .Field(HB_FIELD(_backImage))
        .Field(HB_FIELD(_selectedBack))
        .Field(HB_FIELD(_notSelectedBack));
}

std::string_view InventoryCellUI::Name() const {
    return _data ? ToString(_data->Name()) : std::string_view{};
}

void InventoryCellUI::Start() {
    UpdateCell();
}

void InventoryCellUI::UpdateCell() {
    // Setting the same kind again rereads the count from the inventory.
    if (_data) {
        SetData(_data);
        return;
    }
    // An empty cell hides its icon by zero alpha and leaves the image object active; SetData
    // restores full alpha.
    if (engine::Image* icon = _iconImage.get()) icon->color = engine::Color(1, 1, 1, 0);
    if (engine::Text* count = _countText.get()) count->SetText("");
}

void InventoryCellUI::SetData(const ItemData* data) {
    _data = data;
    // A null kind is stored but the icon and count stay as drawn; UpdateCell is what draws the
    // empty look.
    if (!data) return;
    if (engine::Image* icon = _iconImage.get()) {
        icon->color = engine::Color(1, 1, 1, 1);
        icon->sprite = data->Icon();
    }
    if (engine::Text* count = _countText.get()) count->SetText(fmt::format("{}", GetItemCount()));
}

int InventoryCellUI::GetItemCount() const {
    // An empty cell counts as 0 and does not ask the inventory.
    return _data ? Inventory::GetItemCount(_data->Name()) : 0;
}

void InventoryCellUI::SetSelected(bool flag) {
    if (engine::Image* back = _backImage.get())
        back->sprite = flag ? _selectedBack : _notSelectedBack;
}

void InventoryCellUI::Update() {
    // Reacts to the press going down, so holding the pointer on the cell does not raise the event
    // again.
    if (engine::Input::GetMouseButtonDown(0) && OnCastTarget()) OnCellSelected.Raise(this);
}

bool InventoryCellUI::OnCastTarget() const {
    const engine::Vector3 at = engine::Input::mousePosition();
    const engine::GraphicRaycaster* raycaster = _raycaster.get();
    // The cell may be anywhere among the hits, so other elements under the pointer do not block
    // the tap. Without a raycaster of its own the general UI raycast is used.
    for (const engine::UiHit& hit : raycaster ? raycaster->Raycast(at) : engine::UiRaycast(at))
        if (hit.gameObject == &gameObject()) return true;
    return false;
}

}  // namespace game
