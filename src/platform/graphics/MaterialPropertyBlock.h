#pragma once
// Per-renderer overrides of material properties by name ("_Color", "_EmissionColor",
// "_Threshold" ...), read back and written whole, so several users of one renderer each
// change only their own properties.
#include <map>
#include <optional>
#include <string>

#include "platform/math/Vector.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    void SetColor(const std::string& name, const Color& value) { _colors[name] = value; }
    std::optional<float> GetFloat(const std::string& name) const;
    std::optional<Color> GetColor(const std::string& name) const;
    bool isEmpty() const { return _floats.empty() && _colors.empty(); }
    void Clear() {
        _floats.clear();
        _colors.clear();
    }

private:
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Color, std::less<>> _colors;
};

}  // namespace engine
