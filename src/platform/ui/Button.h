#pragma once
// A button: a press that starts on it and is released on it raises OnClick. The event system
// decides presses and releases; the button shows its state by tinting its target graphic
// (the first graphic on its own object unless one is set).
#include "platform/data/EnumNames.h"
#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/SceneEvent.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Button : public Component {
    HB_REFLECT(Button, Component)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};  // under a pointer that is not pressed
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    SceneEvent OnClick;

    void SetInteractable(bool value) { interactable = value; }
    SelectionState currentState() const;
    // Raises OnClick, as a completed press does (only while interactable and active).
    void Click();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    Graphic* Target() const;
};

}  // namespace engine

HB_ENUM_NAMES(engine::SelectionState, "Normal", "Highlighted", "Pressed", "Disabled")
