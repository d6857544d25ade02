/*
 * Folds mouse and touch events into one pointer, kept in bottom-left screen pixels. The handlers
 * update the mouse flag, the finger list and the position as events arrive, and Poll turns the
 * result into one state per frame. Handlers that can change whether the pointer is held take
 * held() before the change and pass it to NoteChange, so a change undone before the next poll
 * still shows.
 */
#include "platform/input/EventInputSource.h"

#include <algorithm>

#include "platform/object/Screen.h"

namespace engine {

EventInputSource::EventInputSource() {
    _fingers.reserve(10);
}

// Only y flips: on a screen 1080 high, window y 100 becomes 980.
Vector2 EventInputSource::WindowToScreen(Vector2 p) {
    return {p.x, static_cast<float>(Screen::height()) - p.y};
}

Vector2 EventInputSource::TouchToScreen(Vector2 n) {
    return {n.x * static_cast<float>(Screen::width()),
            (1.0f - n.y) * static_cast<float>(Screen::height())};
}

// Judged against the last reported state, so only a change the next poll could miss is noted.
// After a released report, down then up sets just _pressPending, because the up finds
// _lastReported false.
void EventInputSource::NoteChange(bool wasHeld) {
    const bool now = held();
    if (now && !wasHeld && !_lastReported) _pressPending = true;
    if (!now && wasHeld && _lastReported) _releasePending = true;
}

void EventInputSource::MouseButtonDown(int button, Vector2 windowPosition) {
    if (button != 0) return;
    const bool wasHeld = held();
    _mouseHeld = true;
    // Fingers own the position while any is down, but the button still counts towards held().
    if (_fingers.empty()) _position = WindowToScreen(windowPosition);
    NoteChange(wasHeld);
}

void EventInputSource::MouseButtonUp(int button, Vector2 windowPosition) {
    if (button != 0) return;
    const bool wasHeld = held();
    _mouseHeld = false;
    if (_fingers.empty()) _position = WindowToScreen(windowPosition);
    NoteChange(wasHeld);
}

void EventInputSource::MouseMotion(Vector2 windowPosition) {
    if (_fingers.empty()) _position = WindowToScreen(windowPosition);
}

void EventInputSource::FingerDown(std::int64_t fingerId, Vector2 normalised) {
    const bool wasHeld = held();
    const Vector2 p = TouchToScreen(normalised);
    auto it = std::find_if(_fingers.begin(), _fingers.end(),
                           [&](const Finger& f) { return f.id == fingerId; });
    if (it != _fingers.end())
        it->position = p;  // a repeated down for a finger already down: treat as motion
    else
        _fingers.push_back({fingerId, p});
    // A second finger leaves the pointer on the first one.
    _position = _fingers.front().position;
    NoteChange(wasHeld);
}

void EventInputSource::FingerUp(std::int64_t fingerId, Vector2 normalised) {
    const bool wasHeld = held();
    auto it = std::find_if(_fingers.begin(), _fingers.end(),
                           [&](const Finger& f) { return f.id == fingerId; });
    if (it == _fingers.end()) return;
    // Must come before the erase, which invalidates the iterator and may leave no finger to read
    // from.
    if (it == _fingers.begin()) _position = TouchToScreen(normalised);
    _fingers.erase(it);
    // The next finger becomes pointer 0; with none left the pointer rests where it lifted.
    if (!_fingers.empty()) _position = _fingers.front().position;
    NoteChange(wasHeld);
}

void EventInputSource::FingerMotion(std::int64_t fingerId, Vector2 normalised) {
    auto it = std::find_if(_fingers.begin(), _fingers.end(),
                           [&](const Finger& f) { return f.id == fingerId; });
    if (it == _fingers.end()) return;
    it->position = TouchToScreen(normalised);
    if (it == _fingers.begin()) _position = it->position;
}

PointerState EventInputSource::Poll() {
    bool report = held();
    // A pending flag overrides held() for one poll only. For a tap between polls, held() is false
    // but the press is reported. The flags are then cleared, so the next poll reads held() and
    // gives the release.
    if (_lastReported && _releasePending)
        report = false;
    else if (!_lastReported && _pressPending)
        report = true;
    _pressPending = _releasePending = false;
    _lastReported = report;
    return PointerState{report, _position, report ? static_cast<int>(_fingers.size()) : 0};
}

}  // namespace engine
