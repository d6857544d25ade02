#pragma once
// The gameplay trace (--trace FILE): one JSON object per line for events worth checking from
// outside, each starting with the frame number and the game time in seconds:
//   {"frame": 120, "time": 2.0, "event": "damage", "who": "Cannibal", "by": "Player", ...}
// Every line is written and flushed on its own. Writing while no trace is open does nothing,
// so emitters need no guard; the event names and fields in use are listed in README.md.
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// An integer, a number, a string or a flag. Any integer type becomes a 64-bit integer and any
// floating type a double, so that call sites need no casts.
class TraceValue {
public:
    using Storage = std::variant<bool, std::int64_t, double, std::string>;

    TraceValue(bool b) : _value(b) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) TraceValue(T i) : _value(static_cast<std::int64_t>(i)) {}
    template <std::floating_point T>
    TraceValue(T d) : _value(static_cast<double>(d)) {}
    TraceValue(const char* s) : _value(std::string(s)) {}
    TraceValue(std::string_view s) : _value(std::string(s)) {}
    TraceValue(std::string s) : _value(std::move(s)) {}

    const Storage& value() const { return _value; }
    friend bool operator==(const TraceValue&, const TraceValue&) = default;

private:
    Storage _value;
};

using TraceFields = std::vector<std::pair<std::string, TraceValue>>;

// One line read back: its fields in file order, "frame", "time" and "event" included.
struct TraceRecord {
    TraceFields fields;
    const TraceValue* Find(std::string_view key) const;
    std::string Event() const;  // empty when the line has no string "event"
};

class Trace {
public:
    Trace() = delete;

    // Starts a new trace at path (replacing the file). Throws std::runtime_error naming the
    // file when it cannot be created. An open trace is closed first.
    static void Open(const std::filesystem::path& path);
    static void Close();
    static bool IsOpen();

    // Writes {"frame", "time", "event", fields...}. Field names may not repeat those three.
    // The fields are built even when no trace is open; guard costly ones with IsOpen().
    static void Write(std::string_view event, const TraceFields& fields = {});

    // Parses a trace file; throws std::runtime_error naming the file and line on a line that
    // is not a flat JSON object.
    static std::vector<TraceRecord> ReadFile(const std::filesystem::path& path);
};

}  // namespace engine
