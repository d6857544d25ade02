#pragma once
// A pointer that follows a script of timed states, for tests and scripted runs. Each state
// holds from its time until the next state's time; before the first one nothing is held.
//
// Time is the source's own clock in unscaled seconds: its first poll is at time 0 and every
// later poll advances it by that frame's unscaled delta, so a script means the same whatever
// the time scale and whenever the source was installed.
#include <vector>

#include "platform/input/InputSource.h"

namespace engine {

struct TimedPointerState {
    float time = 0;  // unscaled seconds since the first poll
    bool held = false;
    Vector2 position{0, 0};  // pixels, bottom-left origin
};

class ScriptedInput final : public InputSource {
public:
    explicit ScriptedInput(std::vector<TimedPointerState> states);

    PointerState Poll() override;

    // The clock of the last poll.
    double time() const { return _clock; }
    // The last state has been reached.
    bool finished() const;
    // Starts the script again from its first poll.
    void Restart();

private:
    std::vector<TimedPointerState> _states;  // by time; equal times keep their order
    double _clock = 0;
    bool _polled = false;
    std::size_t _next = 0;  // first state not yet reached
};

}  // namespace engine
