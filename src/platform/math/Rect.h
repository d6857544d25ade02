#pragma once
// An axis-aligned rectangle: position of the lower-left corner and size.

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
