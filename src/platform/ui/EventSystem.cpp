#include "platform/ui/EventSystem.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/input/Input.h"
#include "platform/input/TextInput.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/InputField.h"

namespace engine {

HB_REGISTER(EventSystem)

void EventSystem::Reflect(Reflector<EventSystem>&) {}

EventSystem* EventSystem::current() {
    World* world = World::Current();
    if (!world) return nullptr;
    for (EventSystem* e : world->scene().FindObjectsOfType<EventSystem>())
        if (e->enabled()) return e;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    return !UiRaycast(Input::mousePosition()).empty();
}

namespace {

// The handler of the front-most element: the nearest one on it or above it. Elements in
// front of a button (a label on it) pass the press on to it; anything else in front blocks.
template <class T>
T* HandlerUnder(const std::vector<UiHit>& hits) {
    if (hits.empty()) return nullptr;
    T* handler = hits.front().gameObject->GetComponentInParent<T>();
    return handler && handler->enabled() ? handler : nullptr;
}

}  // namespace

void EventSystem::SetFocus(InputField* field) {
    InputField* old = _focused.get();
    if (old == field) return;
    _focused = field;
    if (old) old->EndEdit();
    if (field) field->BeginEdit();
}

void EventSystem::Update() {
    if (current() != this) return;
    const std::vector<UiHit> hits = UiRaycast(Input::mousePosition());
    Button* button = HandlerUnder<Button>(hits);
    InputField* field = HandlerUnder<InputField>(hits);
    if (button && !button->interactable) button = nullptr;
    if (field && !field->interactable) field = nullptr;
    _hovered = button;
    _held = Input::GetMouseButton(0);

    if (Input::GetMouseButtonDown(0)) {
        _pressed = button;
        _pressedField = field;
        // Pressing anywhere but the field being edited ends the edit.
        if (_focused && _focused.get() != field) SetFocus(nullptr);
    }
    if (Input::GetMouseButtonUp(0)) {
        Button* pressed = _pressed.get();
        InputField* pressedField = _pressedField.get();
        _pressed.reset();
        _pressedField.reset();
        if (pressed && pressed == button) pressed->Click();
        if (pressedField && pressedField == field) SetFocus(field);
    }

    InputField* focused = _focused.get();
    if (focused && (!focused->isActiveAndEnabled() || !focused->interactable)) {
        SetFocus(nullptr);
        focused = nullptr;
    }
    if (focused) {
        // What was typed after a submit belongs to no field.
        for (const TextInputEvent& e : TextInput::Take())
            if (!focused->Apply(e)) {
                SetFocus(nullptr);
                break;
            }
    } else {
        TextInput::Clear();
    }
    TextInput::SetActive(_focused.get() != nullptr);
}

void EventSystem::OnDisable() {
    SetFocus(nullptr);
    _pressed.reset();
    _pressedField.reset();
    _hovered.reset();
    TextInput::SetActive(false);
}

}  // namespace engine
