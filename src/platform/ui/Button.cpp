/*
 * Derives a button's look from the event system's pointer state and applies it as a tint every
 * LateUpdate, so no state is stored here. Clicks arrive through Click, which passes them to
 * OnClick.
 */
#include "platform/ui/Button.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace engine {

HB_REGISTER(Button)

void Button::Reflect(Reflector<Button>& r) {
    r.Field(HB_FIELD(interactable))
        .Field(HB_FIELD(targetGraphic))
        .Field(HB_FIELD(normalColor))
        .Field(HB_FIELD(highlightedColor))
        .Field(HB_FIELD(pressedColor))
        .Field(HB_FIELD(disabledColor))
        .Field(HB_FIELD(OnClick))
        .Method(HB_METHOD(SetInteractable));
}

void Button::Awake() {
    // A graphic already set is kept; the search on the button's own object only fills an empty
    // reference.
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

Graphic* Button::Target() const {
    return targetGraphic.get();
}

SelectionState Button::currentState() const {
    if (!interactable) return SelectionState::Disabled;
    const EventSystem* events = EventSystem::current();
    if (!events) return SelectionState::Normal;
    // This precedes the pressed test, so a held button shows Normal once the pointer slides off it
    // and Pressed again when it returns.
    if (events->buttonUnderPointer() != this) return SelectionState::Normal;
    if (events->pressedButton() == this) return SelectionState::Pressed;
    // A finger that went down elsewhere and slid over the button does not light it.
    return events->pointerHeld() ? SelectionState::Normal : SelectionState::Highlighted;
}

void Button::Click() {
    // Checked again here because code can call Click directly, without the event system's own
    // interactable test.
    if (interactable && isActiveAndEnabled()) OnClick.Invoke();
}

void Button::LateUpdate() {
    Graphic* target = Target();
    if (!target) return;
    switch (currentState()) {
        case SelectionState::Normal:
            target->SetTint(normalColor);
            break;
        case SelectionState::Highlighted:
            target->SetTint(highlightedColor);
            break;
        case SelectionState::Pressed:
            target->SetTint(pressedColor);
            break;
        case SelectionState::Disabled:
            target->SetTint(disabledColor);
            break;
    }
}

void Button::OnDisable() {
    // Keeps a highlighted or pressed tint from staying on the graphic after the button is
    // disabled.
    if (Graphic* target = Target()) target->SetTint(normalColor);
}

}  // namespace engine
