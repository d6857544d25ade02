/*
 * Turns analytics records into JSON lines and back. Report stamps an event and hands it to Write,
 * which finds the log file, formats the record with ToLine and adds it with AppendLine; ReadLog
 * parses each line with FromJson. Failures to find or write the file are logged and returned as
 * false, whereas ReadLog throws. The file is opened afresh for each call, so no handle is shared
 * between them.
 */
#include "platform/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/data/DataPaths.h"
#include "platform/services/Log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Keys appear in the order they are set here, and an empty source or unset valueToSum leaves its
// key out. A parameter key given twice is written once, at its first place with its last value.
// JSON escapes line breaks inside strings, so a record takes exactly one line.
std::string ToLine(const AnalyticsRecord& r) {
    Json params = Json::object();
    for (const auto& [key, value] : r.params) {
        if (const int* i = std::get_if<int>(&value))
            params[key] = *i;
        else
            params[key] = std::get<std::string>(value);
    }
    Json line = Json::object();
    line["time"] = r.time;
    if (!r.source.empty()) line["source"] = r.source;
    line["event"] = r.event;
    if (r.valueToSum) line["value_to_sum"] = *r.valueToSum;
    line["params"] = std::move(params);
    // Invalid UTF-8 in a name must not cost the whole event.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// One write call per line, so that concurrent appenders and crashes never split a line; the
// loop only continues after a signal or a short write, which a regular file does not produce
// in practice.
bool AppendLine(const std::filesystem::path& file, const std::string& line) {
    // O_APPEND places each write at the file's current end, even when another process has added
    // lines since the open. O_CLOEXEC keeps the descriptor out of programs started by exec.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Errorf("Analytics: cannot open '{}': {}", file.string(), std::strerror(errno));
        return false;
    }
    const char* data = line.data();
    std::size_t left = line.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, otherwise a write that makes no progress would loop forever.
        if (n <= 0) {
            Log::Errorf("Analytics: cannot write to '{}': {}", file.string(), std::strerror(errno));
            ok = false;
            break;
        }
        // After 40 of 100 bytes, the next pass writes the remaining 60.
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    return ok;
}

// A strict counterpart to ToLine: an unknown key and a known key with a value of the wrong type
// both reach the last branch and throw. Flags track the two required keys, because a time of 0 or
// an empty event name is a legal value.
AnalyticsRecord FromJson(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    AnalyticsRecord r;
    bool hasTime = false, hasEvent = false;
    for (const auto& [key, value] : j.items()) {
        if (key == "time" && value.is_number_integer()) {
            r.time = value.get<std::int64_t>();
            hasTime = true;
        } else if (key == "source" && value.is_string()) {
            r.source = value.get<std::string>();
        } else if (key == "event" && value.is_string()) {
            r.event = value.get<std::string>();
            hasEvent = true;
        } else if (key == "value_to_sum" && value.is_number()) {
            r.valueToSum = value.get<double>();
        } else if (key == "params" && value.is_object()) {
            for (const auto& [k, v] : value.items()) {
                if (v.is_number_integer())
                    r.params.emplace_back(k, v.get<int>());
                else if (v.is_string())
                    r.params.emplace_back(k, v.get<std::string>());
                else
                    throw std::runtime_error("parameter '" + k +
                                             "' is neither an integer nor a string");
            }
        } else {
            throw std::runtime_error("unexpected key '" + key + "' or value " + value.dump());
        }
    }
    if (!hasTime || !hasEvent) throw std::runtime_error("\"time\" or \"event\" is missing");
    return r;
}

}  // namespace

std::string ToString(const AnalyticsValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    return std::get<std::string>(value);
}

// The pointer leads into params, so it is valid only until that vector changes or the record goes
// away.
const AnalyticsValue* AnalyticsRecord::Find(std::string_view key) const {
    for (const auto& [k, v] : params)
        if (k == key) return &v;
    return nullptr;
}

// Wall-clock time can be set back, so later lines may carry smaller times than earlier ones.
std::int64_t Analytics::NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::filesystem::path Analytics::LogFile() {
    return DataDir() / LogFileName;
}

// source and valueToSum stay unset, so neither key appears in the line.
bool Analytics::Report(std::string_view name, const AnalyticsParams& params) {
    AnalyticsRecord r;
    r.time = NowMilliseconds();
    r.event = std::string(name);
    r.params = params;
    return Write(r);
}

bool Analytics::Write(const AnalyticsRecord& record) {
    std::filesystem::path file;
    try {
        // Finding the data folder can throw; catching it here turns that into the same false as a
        // failed write.
        file = LogFile();
    } catch (const std::exception& e) {
        Log::Errorf("Analytics: event '{}' not recorded: {}", record.event, e.what());
        return false;
    }
    return AppendLine(file, ToLine(record));
}

std::vector<AnalyticsRecord> Analytics::ReadLog() {
    std::filesystem::path file = LogFile();
    std::vector<AnalyticsRecord> records;
    std::ifstream in(file);
    if (!in) {
        // A log that does not exist yet is an empty result; one that exists but cannot be opened
        // is an error.
        if (!std::filesystem::exists(file)) return records;
        throw std::runtime_error("Cannot read the analytics log '" + file.string() + "'");
    }
    std::string line;
    // Counts from 1 and includes the empty lines it skips, so the number in an error matches a
    // text editor's.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        try {
            // One bad line fails the whole read; the records gathered before it are dropped.
            records.push_back(FromJson(Json::parse(line)));
        } catch (const std::exception& e) {
            throw std::runtime_error(file.string() + ":" + std::to_string(number) +
                                     ": not an analytics record: " + e.what());
        }
    }
    return records;
}

}  // namespace engine
