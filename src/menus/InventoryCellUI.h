#pragma once
// One cell of the inventory grid: an item kind's icon and count, and a background that shows
// whether it is the selected cell. A tap on the cell selects it.
#include <string>
#include <string_view>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/Event.h"

namespace engine {
class EventSystem;
class GraphicRaycaster;
class Image;
class Text;
}  // namespace engine

namespace game {

class ItemData;

class InventoryCellUI : public engine::Component {
    HB_REFLECT(InventoryCellUI, engine::Component)
public:
    engine::Event<InventoryCellUI*> OnCellSelected;

    const ItemData* Data() const { return _data; }
    // The item kind's name ("Bottle"); empty for an empty cell.
    std::string_view Name() const;

    void UpdateCell();
    void SetData(const ItemData* data);
    int GetItemCount() const;
    void SetSelected(bool flag);

protected:
    void Start() override;
    void Update() override;

private:
    bool OnCastTarget() const;

    const ItemData* _data = nullptr;
    engine::Ref<engine::GraphicRaycaster> _raycaster;
    engine::Ref<engine::EventSystem> _eventSystem;
    engine::Ref<engine::Image> _iconImage;
    engine::Ref<engine::Text> _countText;
    engine::Ref<engine::Image> _backImage;
    std::string _selectedBack;     // sprite
    std::string _notSelectedBack;  // sprite
};

}  // namespace game
