/*
 * Turns data errors into text. ToString joins the filled-in location parts and the message with
 * colons, each first cut and escaped by Safe. DataLoadError uses one such line per error as its
 * what() text and keeps the list itself for callers that need the parts.
 */
#include "platform/data/DataError.h"

#include <cstdio>

namespace engine {

namespace {
// Names come from the files themselves: a message stays one line of reasonable length
// whatever they hold.
std::string Safe(std::string_view text, std::size_t max) {
    std::string out;
    for (char c : text) {
        // The limit counts escaped output and is tested before each character, so an escape can
        // overshoot it: 79 bytes plus "\x01" makes 83 before the dots.
        if (out.size() >= max) {
            out += "...";
            break;
        }
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

constexpr std::size_t NameMax = 80;
constexpr std::size_t MessageMax = 600;
}  // namespace

std::string DataError::ToString() const {
    std::string out;
    auto part = [&out](const std::string& text) {
        if (!out.empty()) out += ": ";
        out += text;
    };
    if (!file.empty()) part(Safe(file, 2 * NameMax));
    if (!object.empty() || !objectId.empty()) {
        std::string o = "object";
        if (!object.empty()) o += " '" + Safe(object, NameMax) + "'";
        if (!objectId.empty()) o += " (@" + Safe(objectId, NameMax) + ")";
        part(o);
    }
    if (!component.empty()) part("component '" + Safe(component, NameMax) + "'");
    if (!field.empty()) part("field '" + Safe(field, 2 * NameMax) + "'");
    part(Safe(message, MessageMax));
    return out;
}

namespace {
std::string Join(const std::vector<DataError>& errors) {
    std::string out;
    for (const DataError& e : errors) {
        if (!out.empty()) out += '\n';
        out += e.ToString();
    }
    return out;
}
}  // namespace

// The base class is initialised first, so Join reads errs before it is moved from.
DataLoadError::DataLoadError(std::vector<DataError> errs)
    : std::runtime_error(Join(errs)), errors(std::move(errs)) {}

}  // namespace engine
