#pragma once
// Where the pointer's state comes from: the window's mouse and touch events, a test script,
// the autoplay bot or a recorded replay. Input polls the current source once per frame.
#include "platform/math/Vector.h"

namespace engine {

struct PointerState {
    bool held = false;
    Vector2 position{0, 0};  // pixels, bottom-left origin (as Screen and Camera)
    int touchCount = 0;      // fingers down on a touch screen; 0 for sources without fingers
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once per frame, at the start of the frame.
    virtual PointerState Poll() = 0;
};

// A pointer that tests (and tools) set directly; Poll reports whatever was set last.
class ManualInput final : public InputSource {
public:
    PointerState Poll() override { return state; }

    void Press(Vector2 position) { state = {true, position, state.touchCount}; }
    void Release() { state.held = false; }
    void MoveTo(Vector2 position) { state.position = position; }

    PointerState state;
};

}  // namespace engine
