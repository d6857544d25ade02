#pragma once
// A finger played from a script, for headless runs and tests that walk through the screens as
// a player does. Each line of a script is one timed touch event:
//
//     # comment
//     0.50 down 0.50 0.62
//     0.60 move 0.52 0.62
//     0.70 up   0.52 0.62
//     9.00 end
//
// The time is unscaled seconds since the script's first poll; the two numbers are the point as
// fractions of the screen's width and height from its top-left corner, as a touch screen
// reports them. Events go through the same EventInputSource as the window's touches, so a
// scripted tap is handled exactly like a finger's. Lines must not go back in time. An optional
// `end` line says how long the script lasts past its last event (by default it ends with it).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/EventInputSource.h"
#include "platform/input/InputSource.h"

namespace engine {

struct PointerScriptEvent {
    enum class Kind { Down, Move, Up };
    double time = 0;  // unscaled seconds since the first poll
    Kind kind = Kind::Down;
    Vector2 fraction{0, 0};  // of the screen, top-left origin
};

class PointerScript final : public InputSource {
public:
    // Throws std::runtime_error naming the line and what is wrong with it; `origin` names the
    // text in the message (a file name).
    static PointerScript Parse(std::string_view text, std::string_view origin = "script");
    static PointerScript Load(const std::filesystem::path& file);

    PointerScript(std::vector<PointerScriptEvent> events, double endTime);

    PointerState Poll() override;

    // Every event has been delivered and the end time has come.
    bool finished() const { return _next >= _events.size() && _clock + 1e-6 >= _endTime; }
    double time() const { return _clock; }
    double endTime() const { return _endTime; }
    const std::vector<PointerScriptEvent>& events() const { return _events; }

private:
    std::vector<PointerScriptEvent> _events;
    double _endTime = 0;
    EventInputSource _finger;
    double _clock = 0;
    bool _polled = false;
    std::size_t _next = 0;
};

}  // namespace engine
