#pragma once
// The player's pause: stops game time (the time scale goes to 0) and the level's input until
// resumed, when the time scale the game ran at comes back. Anything else that stops time while
// the game is paused (the window hidden) must leave resuming to the pause.
#include "platform/time/Event.h"

namespace game {

class GamePause {
public:
    GamePause() = delete;

    static bool Paused() { return _paused; }
    // Both are idempotent.
    static void Pause();
    static void Resume();

    // Raised with the new state whenever it changes.
    static inline engine::Event<bool> OnPauseChanged;

    static void ResetForTests();

private:
    static inline bool _paused = false;
    static inline float _resumeScale = 1;
};

}  // namespace game
