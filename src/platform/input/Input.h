#pragma once
// The pointer as gameplay reads it: pointer 0's screen position, whether it is held, and
// whether it went down or up this frame. Pointer 0 is the mouse, or the first finger on a
// touch screen.
//
// The state is refreshed once per frame, at the start of World::Step, from the current
// InputSource; the down and up edges come from comparing that poll with the one before.
// Wiring: SetSource attaches Input to the current world; a world created afterwards is
// attached with Attach (attaching twice is harmless). Without a source nothing is held.
#include <memory>

#include "platform/input/InputSource.h"
#include "platform/math/Vector.h"

namespace engine {

class World;

class Input {
public:
    // Pixels, bottom-left origin, z = 0 (ready for Camera::ScreenPointToRay).
    static Vector3 mousePosition() { return {_state.position.x, _state.position.y, 0}; }
    // Button 0 is the primary button (or a finger); other buttons are never held.
    static bool GetMouseButton(int button) { return button == 0 && _state.held; }
    static bool GetMouseButtonDown(int button) { return button == 0 && _down; }
    static bool GetMouseButtonUp(int button) { return button == 0 && _up; }
    // Fingers down; a source that reports no fingers counts a held pointer as one.
    static int touchCount();

    // Replaces the source (none: nothing held from the next frame on). Edges carry across the
    // change: a pointer held before and not held by the new source reads as released.
    static void SetSource(std::shared_ptr<InputSource> source);
    static InputSource* source() { return _source.get(); }
    // Makes the world's frames refresh Input. Only the current world's frames count.
    static void Attach(World& world);
    // Forgets the source and the state (a fresh program or test).
    static void Reset();

    // One poll of the source; the frame loop calls it through the world's OnInput.
    static void Tick();

private:
    static inline std::shared_ptr<InputSource> _source;
    static inline PointerState _state;
    static inline bool _down = false;
    static inline bool _up = false;
};

}  // namespace engine
