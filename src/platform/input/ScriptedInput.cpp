#include "platform/input/ScriptedInput.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace engine {

namespace {
// Clocks add up frame deltas in floating point; a state scripted for 0.5 s must not miss
// the frame that lands a hair short of it.
constexpr double TimeTolerance = 1e-6;
}  // namespace

ScriptedInput::ScriptedInput(std::vector<TimedPointerState> states) : _states(std::move(states)) {
    std::stable_sort(
        _states.begin(), _states.end(),
        [](const TimedPointerState& a, const TimedPointerState& b) { return a.time < b.time; });
}

PointerState ScriptedInput::Poll() {
    if (_polled) _clock += Time::unscaledDeltaTime();
    _polled = true;
    while (_next < _states.size() && _states[_next].time <= _clock + TimeTolerance) ++_next;
    if (_next == 0) return PointerState{};
    const TimedPointerState& s = _states[_next - 1];
    return PointerState{s.held, s.position, 0};
}

bool ScriptedInput::finished() const {
    return _next >= _states.size();
}

void ScriptedInput::Restart() {
    _clock = 0;
    _polled = false;
    _next = 0;
}

}  // namespace engine
