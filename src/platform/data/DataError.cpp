#include "platform/data/DataError.h"

namespace engine {

std::string DataError::ToString() const {
    std::string out;
    auto part = [&out](const std::string& text) {
        if (!out.empty()) out += ": ";
        out += text;
    };
    if (!file.empty()) part(file);
    if (!object.empty() || !objectId.empty()) {
        std::string o = "object";
        if (!object.empty()) o += " '" + object + "'";
        if (!objectId.empty()) o += " (@" + objectId + ")";
        part(o);
    }
    if (!component.empty()) part("component '" + component + "'");
    if (!field.empty()) part("field '" + field + "'");
    part(message);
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

DataLoadError::DataLoadError(std::vector<DataError> errs)
    : std::runtime_error(Join(errs)), errors(std::move(errs)) {}

}  // namespace engine
