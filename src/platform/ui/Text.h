#pragma once
// A label. The text is laid out inside the element's rectangle: broken into lines at spaces
// where it would run past the right edge (and at line breaks), then placed by the alignment.
// Lines that do not fit vertically still show, past the rectangle.
#include <string>

#include "platform/data/EnumNames.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
    HB_REFLECT(Text, Graphic)
public:
    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

    std::string text;     // UTF-8
    float fontSize = 14;  // reference units: the line height before line spacing
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the rectangle's width

    void SetText(std::string_view value) { text = std::string(value); }
};

}  // namespace engine

HB_ENUM_NAMES(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
              "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
