/*
 * Looks up overrides by name, answering an unset name with an empty optional, so the caller can
 * fall back to its own value.
 */
#include "platform/graphics/MaterialPropertyBlock.h"

namespace engine {

std::optional<float> MaterialPropertyBlock::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    if (it == _floats.end()) return std::nullopt;
    return it->second;
}

std::optional<Color> MaterialPropertyBlock::GetColor(const std::string& name) const {
    auto it = _colors.find(name);
    if (it == _colors.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
