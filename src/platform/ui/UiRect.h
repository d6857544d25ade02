#pragma once
// Where a UI element sits inside its parent element (or its canvas), in the familiar anchor
// model. The anchors are fractions of the parent's rectangle (0..1 each way); when both
// anchors meet, the element has a fixed size (sizeDelta), when they differ it stretches with
// the parent and sizeDelta is added to the stretched size. anchoredPosition moves the pivot
// away from its reference point between the anchors. Offsets and sizes are in the canvas's
// reference units.
//
// An element without a UiRect fills its parent. The transform's position, rotation and scale
// play no part in the layout.
#include "platform/data/Reflection.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"

namespace engine {

class UiRect : public Component {
    HB_REFLECT(UiRect, Component)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};       // fraction of the element's own size
    Vector2 anchoredPosition{0, 0};  // reference units
    Vector2 sizeDelta{100, 100};     // reference units

    // The element's rectangle in screen pixels (bottom-left origin) for the current screen.
    Rect screenRect() const;

    // The layout step itself: this element's rectangle inside a parent rectangle, with
    // `scale` screen pixels per reference unit. Negative sizes collapse to zero.
    Rect Place(const Rect& parent, float scale) const;
};

}  // namespace engine
