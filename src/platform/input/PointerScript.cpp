/*
 * Turns script text into timed touch events and plays them through an EventInputSource on a clock
 * of its own. Parse checks each line and stops at the first bad one by throwing, so a script is
 * either wholly accepted or not built. Poll advances the clock, delivers the events that have come
 * due, then asks the inner source for the pointer's state.
 */
#include "platform/input/PointerScript.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/time/Time.h"

namespace engine {

namespace {

// Clocks add up frame deltas in floating point; an event scripted for 0.5 s must not miss the
// frame that lands a hair short of it.
constexpr double TimeTolerance = 1e-6;
// Events share this one id, so a script plays a single finger: a second down without an up acts as
// a move, and a move or up with no finger down is ignored.
constexpr std::int64_t ScriptFinger = 1;

[[noreturn]] void Fail(std::string_view origin, int line, const std::string& what) {
    std::ostringstream m;
    m << origin << ":" << line << ": " << what;
    throw std::runtime_error(m.str());
}

}  // namespace

// Equal times are allowed and play in line order. Text with no events or end line gives an empty
// script that ends at 0.
PointerScript PointerScript::Parse(std::string_view text, std::string_view origin) {
    std::vector<PointerScriptEvent> events;
    std::optional<double> end;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNumber = 0;
    double last = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // Cut before parsing, so a comment may also follow an event on its line.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream line(raw);
        double time = 0;
        std::string word;
        // A failed read means either a blank line or a first word that is not a number. Reading
        // the raw line afresh tells them apart.
        if (!(line >> time)) {
            std::string rest;
            if (std::istringstream(raw) >> rest)
                Fail(origin, lineNumber,
                     "a line starts with its time in seconds, got \"" + rest + "\"");
            continue;  // blank
        }
        if (time < 0) Fail(origin, lineNumber, "times cannot be negative");
        if (time + TimeTolerance < last)
            Fail(origin, lineNumber, "the lines must be in time order; this one goes back");
        // Checked before the word is read, so a second end line is refused too, while blank and
        // comment lines may still follow.
        if (end) Fail(origin, lineNumber, "nothing may follow the end line");
        last = time;
        if (!(line >> word))
            Fail(origin, lineNumber, "the time must be followed by down, move, up or end");
        if (word == "end") {
            end = time;
        } else {
            PointerScriptEvent e;
            e.time = time;
            if (word == "down")
                e.kind = PointerScriptEvent::Kind::Down;
            else if (word == "move")
                e.kind = PointerScriptEvent::Kind::Move;
            else if (word == "up")
                e.kind = PointerScriptEvent::Kind::Up;
            else
                Fail(origin, lineNumber,
                     "unknown event \"" + word + "\"; use down, move, up or end");
            if (!(line >> e.fraction.x >> e.fraction.y))
                Fail(origin, lineNumber, "an event needs the point: two screen fractions, x and y");
            if (e.fraction.x < 0 || e.fraction.x > 1 || e.fraction.y < 0 || e.fraction.y > 1)
                Fail(origin, lineNumber, "the point's fractions must lie between 0 and 1");
            events.push_back(e);
        }
        // Outside the branches, so it covers both end lines and events.
        std::string extra;
        if (line >> extra) Fail(origin, lineNumber, "unexpected \"" + extra + "\" at the end");
    }
    return PointerScript(std::move(events), end.value_or(last));
}

PointerScript PointerScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the pointer script " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

PointerScript::PointerScript(std::vector<PointerScriptEvent> events, double endTime)
    : _events(std::move(events)), _endTime(endTime) {}

// The first poll leaves the clock at 0 whatever that frame's delta, so script times count from it.
PointerState PointerScript::Poll() {
    if (_polled) _clock += Time::unscaledDeltaTime();
    _polled = true;
    // A slow frame may deliver several events at once. With polls at 0.48 and 0.55, a down at 0.50
    // and an up at 0.52 both arrive in the second, which still reports held; the poll after it
    // reports the release.
    while (_next < _events.size() && _events[_next].time <= _clock + TimeTolerance) {
        const PointerScriptEvent& e = _events[_next++];
        switch (e.kind) {
            case PointerScriptEvent::Kind::Down:
                _finger.FingerDown(ScriptFinger, e.fraction);
                break;
            case PointerScriptEvent::Kind::Move:
                _finger.FingerMotion(ScriptFinger, e.fraction);
                break;
            case PointerScriptEvent::Kind::Up:
                _finger.FingerUp(ScriptFinger, e.fraction);
                break;
        }
    }
    return _finger.Poll();
}

}  // namespace engine
