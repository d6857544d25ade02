#pragma once
// Turns the pointer into UI actions, once per frame in its Update: a press on a button that is
// released on the same button clicks it; a completed press on an input field starts editing
// it, and a press anywhere else ends the editing. While a field is edited it receives the
// keyboard's TextInput; otherwise typed text is dropped.
//
// One event system works at a time: the first active, enabled one in the scene.
#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {

class Button;
class InputField;
class GameObject;

class EventSystem : public Component {
    HB_REFLECT(EventSystem, Component)
public:
    static EventSystem* current();

    // Whether any UI raycast target is under the pointer now, so gameplay can leave touches
    // on the UI alone. Asks the layout directly: the answer holds anywhere in the frame.
    bool IsPointerOverGameObject() const;

    Button* pressedButton() const { return _pressed.get(); }
    Button* buttonUnderPointer() const { return _hovered.get(); }
    bool pointerHeld() const { return _held; }
    InputField* focusedField() const { return _focused.get(); }

    // Starts or ends editing a field in code (none: end the current edit).
    void SetFocus(InputField* field);

protected:
    void Update() override;
    void OnDisable() override;

private:
    Ref<Button> _pressed;
    Ref<Button> _hovered;
    Ref<InputField> _pressedField;
    Ref<InputField> _focused;
    bool _held = false;
};

}  // namespace engine
