#include "platform/ui/Canvas.h"

#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ReflectionBuilder.h"
#include "platform/object/Screen.h"

namespace engine {

HB_REGISTER(Canvas)

void Canvas::Reflect(Reflector<Canvas>& r) {
    r.Field(HB_FIELD(referenceResolution))
        .Field(HB_FIELD(matchWidthOrHeight))
        .Field(HB_FIELD(sortingOrder))
        .Field(HB_FIELD(worldSpace))
        .Field(HB_FIELD(worldSize));
}

float Canvas::scaleFactor() const {
    // A zero or negative reference from bad data would divide by zero: treat it as 1:1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float byWidth = static_cast<float>(Screen::width()) / referenceResolution.x;
    const float byHeight = static_cast<float>(Screen::height()) / referenceResolution.y;
    // Blending the logarithms keeps a half-way match symmetric (2x and 0.5x meet at 1x).
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), match));
}

Rect Canvas::pixelRect() const {
    if (worldSpace) {
        const Camera* camera = Camera::main();
        if (!camera) return {0, 0, 0, 0};
        // Where the picture is drawn, shake included, so a bar stays on what it floats over.
        Vector3 p = camera->ViewProjection().WorldToScreenPoint(transform().position());
        if (p.z <= 0) return {0, 0, 0, 0};
        const Vector2 size = worldSize * scaleFactor();
        return {p.x - size.x / 2, p.y - size.y / 2, size.x, size.y};
    }
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace engine
