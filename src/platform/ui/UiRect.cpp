/*
 * Computes an element's rectangle from its parent's, working in screen pixels once offsets and
 * sizes are multiplied by the scale.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>

#include "platform/data/ReflectionBuilder.h"
#include "platform/ui/UiLayout.h"

namespace engine {

HB_REGISTER(UiRect)

void UiRect::Reflect(Reflector<UiRect>& r) {
    r.Field(HB_FIELD(anchorMin))
        .Field(HB_FIELD(anchorMax))
        .Field(HB_FIELD(pivot))
        .Field(HB_FIELD(anchoredPosition))
        .Field(HB_FIELD(sizeDelta));
}

Rect UiRect::screenRect() const {
    return UiLayout::ScreenRectOf(gameObject());
}

Rect UiRect::Place(const Rect& parent, float scale) const {
    const Vector2 origin{parent.x, parent.y};
    const Vector2 extent{parent.width, parent.height};
    const Vector2 low = origin + anchorMin * extent;
    const Vector2 high = origin + anchorMax * extent;
    const Vector2 size = glm::max(high - low + sizeDelta * scale, Vector2(0, 0));
    // With the default fields in an 800 by 600 parent at the origin and scale 2, pivotAt is (400,
    // 300), size is (200, 200) and the corner is (300, 200).
    const Vector2 pivotAt = low + (high - low) * pivot + anchoredPosition * scale;
    const Vector2 corner = pivotAt - size * pivot;
    return {corner.x, corner.y, size.x, size.y};
}

}  // namespace engine
