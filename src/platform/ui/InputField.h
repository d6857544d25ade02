#pragma once
// A one-line text entry. A completed press on it starts editing (the event system then feeds
// it the keyboard's text); Enter, or a press anywhere else, ends the editing and raises
// OnEndEdit, whose listeners read the finished `text`. The field shows its text in
// `textComponent` (with a caret while editing) and shows `placeholder` only while the text
// is empty.
#include <string>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/SceneEvent.h"

namespace engine {

class Graphic;
class Text;
struct TextInputEvent;

class InputField : public Component {
    HB_REFLECT(InputField, Component)
public:
    std::string text;  // UTF-8
    bool interactable = true;
    int characterLimit = 0;  // characters (code points); 0: no limit
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    SceneEvent OnEndEdit;

    void SetText(std::string_view value);
    bool isFocused() const { return _focused; }

    // For the event system: one keyboard event. False when it ends the editing (Enter).
    bool Apply(const TextInputEvent& event);
    void BeginEdit();
    void EndEdit();

protected:
    void LateUpdate() override;

private:
    void Refresh();
    bool _focused = false;
};

// The number of code points in a UTF-8 string, and the string without its last code point.
std::size_t Utf8Length(std::string_view text);
void Utf8PopBack(std::string& text);

}  // namespace engine
