#pragma once
// Keyboard text for whichever input field is being edited: the window pushes typed text and
// the editing keys, the UI's event system hands them to the focused field once per frame.
// Text arrives as UTF-8, already composed by the window system (so accents and input methods
// need nothing here).
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct TextInputEvent {
    enum class Kind { Text, Backspace, Submit };
    Kind kind = Kind::Text;
    std::string text;  // Text only
};

class TextInput {
public:
    static void Type(std::string utf8) {
        if (!utf8.empty()) _queue.push_back({TextInputEvent::Kind::Text, std::move(utf8)});
    }
    static void Backspace() { _queue.push_back({TextInputEvent::Kind::Backspace, {}}); }
    static void Submit() { _queue.push_back({TextInputEvent::Kind::Submit, {}}); }

    // Everything waiting, oldest first; the queue is empty afterwards.
    static std::vector<TextInputEvent> Take() { return std::exchange(_queue, {}); }
    static void Clear() { _queue.clear(); }

    // Whether a field is being edited: the window then leaves letter keys to the field instead
    // of treating them as its own shortcuts.
    static bool active() { return _active; }
    static void SetActive(bool active) { _active = active; }

private:
    static inline std::vector<TextInputEvent> _queue;
    static inline bool _active = false;
};

}  // namespace engine
