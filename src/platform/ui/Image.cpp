/*
 * Cuts an image's rectangle to its filled share from the left; fillAmount keeps whatever value was
 * set and is clamped on each read.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/data/ReflectionBuilder.h"

namespace engine {

HB_REGISTER(Image)

void Image::Reflect(Reflector<Image>& r) {
    r.Field(HB_FIELD(sprite))
        .Field(HB_FIELD(fillAmount))
        .Field(HB_FIELD(rotation))
        .Method(HB_METHOD(SetFillAmount));
}

float Image::clampedFill() const {
    // std::clamp would hand NaN back unchanged, so it becomes an empty bar here.
    if (std::isnan(fillAmount)) return 0;
    return std::clamp(fillAmount, 0.0f, 1.0f);
}

Rect Image::FilledRect(const Rect& rect) const {
    return {rect.x, rect.y, rect.width * clampedFill(), rect.height};
}

}  // namespace engine
