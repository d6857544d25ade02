/*
 * Switches the referenced panel on or off through two methods that reflection exposes by name;
 * without a panel, both do nothing.
 */
#include "menus/PanelToggle.h"

#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(PanelToggle)

void PanelToggle::Reflect(engine::Reflector<PanelToggle>& r) {
    r.Field(HB_FIELD(_panel)).Method(HB_METHOD(Open)).Method(HB_METHOD(Close));
}

void PanelToggle::Open() {
    if (engine::GameObject* p = _panel.get()) p->SetActive(true);
}

void PanelToggle::Close() {
    if (engine::GameObject* p = _panel.get()) p->SetActive(false);
}

}  // namespace game
