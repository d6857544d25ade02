/*
 * Edits one line of UTF-8 text by whole code points and mirrors it into the label and the
 * placeholder. BeginEdit turns the caret on, Apply changes the text for each keyboard event, and
 * EndEdit turns the caret off and raises OnEndEdit. Apply only signals the end by returning false;
 * its caller still has to call EndEdit.
 */
#include "platform/ui/InputField.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/input/TextInput.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace engine {

HB_REGISTER(InputField)

void InputField::Reflect(Reflector<InputField>& r) {
    r.Field(HB_FIELD(text))
        .Field(HB_FIELD(interactable))
        .Field(HB_FIELD(characterLimit))
        .Field(HB_FIELD(textComponent))
        .Field(HB_FIELD(placeholder))
        .Field(HB_FIELD(OnEndEdit))
        .Method(HB_METHOD(SetText));
}

namespace {

constexpr std::string_view Caret = "|";

bool IsContinuation(unsigned char c) {
    // Continuation bytes have the bit form 10xxxxxx: 0xA9 matches, ASCII and lead bytes do not.
    return (c & 0xC0) == 0x80;
}

}  // namespace

std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return n;
}

void Utf8PopBack(std::string& text) {
    // Strips the continuation bytes, then the lead byte below: C3 A9 loses A9 here and C3 there.
    while (!text.empty() && IsContinuation(static_cast<unsigned char>(text.back())))
        text.pop_back();
    if (!text.empty()) text.pop_back();
}

void InputField::SetText(std::string_view value) {
    text = std::string(value);
    Refresh();
}

bool InputField::Apply(const TextInputEvent& event) {
    switch (event.kind) {
        case TextInputEvent::Kind::Text:
            // One line: control characters (a pasted line break among them) are left out.
            for (std::size_t i = 0; i < event.text.size();) {
                const auto lead = static_cast<unsigned char>(event.text[i]);
                std::size_t length = 1;
                while (i + length < event.text.size() &&
                       IsContinuation(static_cast<unsigned char>(event.text[i + length])))
                    ++length;
                const bool control = lead < 0x20 || lead == 0x7F;
                // Counted anew for each code point, so a long paste is cut rather than refused:
                // with a limit of 5 and 3 present, pasting 4 adds 2. SetText does not apply the
                // limit.
                const bool full = characterLimit > 0 &&
                                  Utf8Length(text) >= static_cast<std::size_t>(characterLimit);
                if (!control && !full) text.append(event.text, i, length);
                i += length;
            }
            break;
        case TextInputEvent::Kind::Backspace:
            Utf8PopBack(text);
            break;
        case TextInputEvent::Kind::Submit:
            Refresh();
            return false;
    }
    Refresh();
    return true;
}

void InputField::BeginEdit() {
    _focused = true;
    Refresh();
}

void InputField::EndEdit() {
    // A second call raises nothing, and listeners already see isFocused() as false.
    if (!_focused) return;
    _focused = false;
    Refresh();
    OnEndEdit.Invoke();
}

void InputField::LateUpdate() {
    // Picks up code that writes the public text field directly.
    Refresh();
}

void InputField::Refresh() {
    if (Text* label = textComponent.get())
        label->text = _focused ? text + std::string(Caret) : text;
    if (Graphic* hint = placeholder.get()) hint->SetEnabled(text.empty());
}

}  // namespace engine
