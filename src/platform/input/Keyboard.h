#pragma once
// The keys the window reports, for the few tools that read keys (debug switches, the weapon
// cycler of practice scenes). The game itself is played by touch alone. The window publishes
// the keys pressed since its last poll once per frame; without a window nothing is pressed.
#include <algorithm>
#include <vector>

namespace engine {

enum class Key { Other, Escape, F1, F2, G, Tab, Q };

class Keyboard {
public:
    // Pressed since the previous publication.
    static bool WasPressed(Key key) {
        return std::find(_pressed.begin(), _pressed.end(), key) != _pressed.end();
    }
    static const std::vector<Key>& pressed() { return _pressed; }
    // Replaces the keys of the last frame (the window, once per frame; tests).
    static void Publish(std::vector<Key> keys) { _pressed = std::move(keys); }
    static void Clear() { _pressed.clear(); }

private:
    static inline std::vector<Key> _pressed;
};

}  // namespace engine
