#pragma once
// The analytics client: named events with ordered parameters, appended as one JSON object per
// line to <DataDir()>/analytics.jsonl:
//   {"time": 1718000000000, "event": "Level_Started", "params": {"level_number": 3, ...}}
// "time" is wall-clock Unix milliseconds; the params keep the order they were given in, and
// integers stay JSON numbers. The social SDK writes its app events to the same file with
// "source": "social" after the time.
//
// Each line is written with a single append and nothing is buffered in the process, so a
// crash loses at most the event being reported and never leaves half a line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<int, std::string>;
// Ordered: the log keeps the keys in this order.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// The text form of a value: integers in decimal, strings as they are.
std::string ToString(const AnalyticsValue& value);

struct AnalyticsRecord {
    std::int64_t time = 0;  // Unix milliseconds
    std::string source;     // empty for analytics events; "social" for social app events
    std::string event;
    std::optional<double> valueToSum;  // social app events only
    AnalyticsParams params;

    // The first parameter with this key, or none.
    const AnalyticsValue* Find(std::string_view key) const;
};

class Analytics {
public:
    Analytics() = delete;

    static constexpr std::string_view LogFileName = "analytics.jsonl";

    // Appends the event with the current time. A failed write (no data folder, a full disk)
    // is logged as an error and the game goes on; the result says whether the line landed.
    static bool Report(std::string_view name, const AnalyticsParams& params);
    // Appends a prepared record as it is (its time included); the social SDK's way in.
    static bool Write(const AnalyticsRecord& record);

    // DataDir()/analytics.jsonl, following the data folder wherever it is pointed.
    static std::filesystem::path LogFile();
    // Every record in the log, oldest first; none when there is no log yet. Throws
    // std::runtime_error naming the file and line when a line is not a record.
    static std::vector<AnalyticsRecord> ReadLog();

    static std::int64_t NowMilliseconds();
};

}  // namespace engine
