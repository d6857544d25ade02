#pragma once
// Opens and closes a panel from the buttons of a screen (the developer panel).
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

class PanelToggle : public engine::Component {
    HB_REFLECT(PanelToggle, engine::Component)
public:
    void Open();
    void Close();

private:
    engine::Ref<engine::GameObject> _panel;
};

}  // namespace game
