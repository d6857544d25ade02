#pragma once
// Turns the window system's mouse and finger events into pointer input.
union SDL_Event;

namespace engine {

class EventInputSource;

// Feeds one window event to the source; events that are not about the pointer are ignored.
// SDL also makes up mouse events from touches: those are dropped, so one contact is counted
// once (as a finger).
void FeedPointerEvent(EventInputSource& source, const SDL_Event& event);

}  // namespace engine
