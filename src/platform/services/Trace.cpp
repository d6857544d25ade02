/*
 * Turns gameplay events into JSON lines in a file and parses such files back into records. Open
 * sets the one process-wide descriptor and path, Write appends to that descriptor, and Close
 * resets both; a negative descriptor means no trace is open. ToJson and FromJson are the two
 * directions of the value mapping, so a change to one usually needs the matching change in the
 * other.
 */
#include "platform/services/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/debug/Assert.h"
#include "platform/services/Log.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The descriptor stays open for the run; a plain write per line reaches the kernel at once,
// so a crash loses nothing that was written.
int g_fd = -1;
std::string g_path;

bool IsReserved(std::string_view key) {
    return key == "frame" || key == "time" || key == "event";
}

// The ordered JSON type keeps insertion order, which is why frame, time and event lead each line.
Json ToJson(const TraceValue& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using X = std::decay_t<decltype(x)>;
            // JSON has no NaN or infinity; null keeps the line readable and says "no number".
            if constexpr (std::is_same_v<X, double>)
                return std::isfinite(x) ? Json(x) : Json(nullptr);
            else
                return Json(x);
        },
        v.value());
}

TraceValue FromJson(const Json& j, const std::string& key) {
    switch (j.type()) {
        case Json::value_t::boolean:
            return TraceValue(j.get<bool>());
        case Json::value_t::number_integer:
            // The parser gives negative integers this type and non-negative ones the unsigned type
            // below. Both end as a 64-bit signed value, so a written 120 reads back equal to
            // TraceValue(120).
            return TraceValue(j.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return TraceValue(j.get<std::uint64_t>());
        case Json::value_t::number_float:
            return TraceValue(j.get<double>());
        case Json::value_t::null:
            // Infinity was also written as null, so it comes back as NaN; a NaN value never
            // compares equal, even to itself.
            return TraceValue(std::nan(""));
        case Json::value_t::string:
            return TraceValue(j.get<std::string>());
        default:
            throw std::runtime_error("field '" + key + "' is not a flat value");
    }
}

}  // namespace

// Returns the first match as a pointer into fields, valid only until that vector changes or dies.
const TraceValue* TraceRecord::Find(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

std::string TraceRecord::Event() const {
    const TraceValue* v = Find("event");
    const std::string* s = v ? std::get_if<std::string>(&v->value()) : nullptr;
    return s ? *s : std::string();
}

void Trace::Open(const std::filesystem::path& path) {
    // Closing first means that a failed open leaves no trace open rather than the previous one.
    Close();
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("Cannot create the trace file '" + path.string() +
                                 "': " + std::strerror(errno));
    g_fd = fd;
    g_path = path.string();
}

void Trace::Close() {
    if (g_fd >= 0) ::close(g_fd);
    g_fd = -1;
    g_path.clear();
}

bool Trace::IsOpen() {
    return g_fd >= 0;
}

void Trace::Write(std::string_view event, const TraceFields& fields) {
    if (g_fd < 0) return;
    Json line = Json::object();
    line["frame"] = Time::frameCount();
    line["time"] = Time::time();
    line["event"] = std::string(event);
    for (const auto& [key, value] : fields) {
        HB_ASSERT(!IsReserved(key), "Trace fields may not be named frame, time or event.");
        // If the assertion lets execution continue, the field is dropped so that it cannot
        // overwrite the line's own value.
        if (IsReserved(key)) continue;
        line[key] = ToJson(value);
    }
    // Invalid UTF-8 is replaced instead of making dump throw, and line breaks inside strings are
    // escaped, so a record stays on one line.
    std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(g_fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The trace serves tests and debugging; losing it must not stop the game.
            Log::Errorf("Trace: cannot write to '{}': {}; tracing stops.", g_path,
                        std::strerror(errno));
            // Must follow the log call, because Close clears the path named there.
            Close();
            return;
        }
        // A write may take only part of the line: if 60 of 100 bytes go out, the next pass sends
        // the remaining 40.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::vector<TraceRecord> Trace::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("Cannot read the trace file '" + path.string() + "'");
    std::vector<TraceRecord> records;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        try {
            Json j = Json::parse(line);
            if (!j.is_object()) throw std::runtime_error("not a JSON object");
            TraceRecord r;
            for (const auto& [key, value] : j.items())
                r.fields.emplace_back(key, FromJson(value, key));
            records.push_back(std::move(r));
        } catch (const std::exception& e) {
            // One bad line, even an empty one, discards the records read so far; the message
            // starts like "run.txt:3: ".
            throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": " +
                                     e.what());
        }
    }
    return records;
}

}  // namespace engine
