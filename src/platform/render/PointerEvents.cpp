/*
 * Translates SDL mouse and touch events into calls on an EventInputSource, holding no state of its
 * own. Mouse events carrying SDL's touch id are skipped, since the finger cases already report
 * that contact.
 */
#include "platform/render/PointerEvents.h"

#include <SDL.h>

#include "platform/input/EventInputSource.h"

namespace engine {

namespace {
// The left button becomes 0 while the others keep SDL's numbers, so middle stays 2 and right 3.
int ButtonIndex(Uint8 button) {
    return button == SDL_BUTTON_LEFT ? 0 : static_cast<int>(button);
}
Vector2 At(Sint32 x, Sint32 y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}
}  // namespace

void FeedPointerEvent(EventInputSource& source, const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                source.MouseButtonDown(ButtonIndex(e.button.button), At(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                source.MouseButtonUp(ButtonIndex(e.button.button), At(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) source.MouseMotion(At(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            // SDL gives finger positions as fractions of the window from 0 to 1, unlike the
            // mouse's window coordinates; they are passed on unscaled.
            source.FingerDown(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y});
            break;
        case SDL_FINGERUP:
            source.FingerUp(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y});
            break;
        case SDL_FINGERMOTION:
            source.FingerMotion(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y});
            break;
        default:
            break;
    }
}

}  // namespace engine
