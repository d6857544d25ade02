#pragma once
// The pointer fed by the window's mouse and touch events, in the window system's own terms;
// Poll reports the state they add up to. Pointer 0 is the first finger still down while any
// finger is, and the mouse otherwise.
//
// A tap that goes down and up between two polls is not lost: that poll reports it held and
// the next one released. A release and new press between two polls likewise read as released
// for one frame, then held. Touch screens usually also send mouse events made up from the
// fingers; the window should pass only one of the two for the same contact.
#include <cstdint>
#include <vector>

#include "platform/input/InputSource.h"

namespace engine {

class EventInputSource final : public InputSource {
public:
    EventInputSource();

    // Window pixels, top-left origin. Button 0 is the primary button; others are ignored.
    void MouseButtonDown(int button, Vector2 windowPosition);
    void MouseButtonUp(int button, Vector2 windowPosition);
    void MouseMotion(Vector2 windowPosition);

    // Touch coordinates normalised to 0..1 across the screen, top-left origin.
    void FingerDown(std::int64_t fingerId, Vector2 normalised);
    void FingerUp(std::int64_t fingerId, Vector2 normalised);
    void FingerMotion(std::int64_t fingerId, Vector2 normalised);

    PointerState Poll() override;

    // The mappings into screen pixels, bottom-left origin, for the current Screen size.
    static Vector2 WindowToScreen(Vector2 windowPosition);
    static Vector2 TouchToScreen(Vector2 normalised);

private:
    struct Finger {
        std::int64_t id;
        Vector2 position;  // screen pixels
    };
    bool held() const { return _mouseHeld || !_fingers.empty(); }
    // Notes a press or release that the next poll must not miss.
    void NoteChange(bool wasHeld);

    bool _mouseHeld = false;
    std::vector<Finger> _fingers;  // in the order they went down
    Vector2 _position{0, 0};       // pointer 0, screen pixels; stays put after a release
    bool _lastReported = false;
    bool _pressPending = false;
    bool _releasePending = false;
};

}  // namespace engine
