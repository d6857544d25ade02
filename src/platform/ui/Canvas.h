#pragma once
// The root of a screen-space UI: every canvas covers the whole screen, and the elements below
// it are laid out in reference units that scale with the screen. A 1920x1080 reference on a
// 1280x720 screen matched by height draws each unit as 2/3 of a pixel.
//
// Canvases draw in order of sortingOrder (higher on top; equal orders by creation). A canvas
// below another canvas in the hierarchy is a layer of its own with its own order.
#include "platform/data/Reflection.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"

namespace engine {

class Canvas : public Component {
    HB_REFLECT(Canvas, Component)
public:
    Vector2 referenceResolution{1920, 1080};  // reference units
    // 0 scales by the width ratio, 1 by the height ratio, between the two blends them.
    float matchWidthOrHeight = 1;
    int sortingOrder = 0;
    // A world-anchored canvas is a label floating at its object's position as the main camera
    // sees it: worldSize reference units, centred on that point (nothing when behind it).
    bool worldSpace = false;
    Vector2 worldSize{200, 100};  // reference units

    // Screen pixels per reference unit for the current Screen size.
    float scaleFactor() const;
    // The whole screen (or the label's rectangle), in pixels from the bottom-left corner.
    Rect pixelRect() const;
};

}  // namespace engine
