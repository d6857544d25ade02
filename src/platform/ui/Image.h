#pragma once
// A rectangle of colour, optionally showing a sprite (a PNG under data/sprites/), stretched
// over the element's rectangle. fillAmount shows only the left part of it, for bars.
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    HB_REFLECT(Image, Graphic)
public:
    std::string sprite;    // path under data/sprites/, e.g. "star.png"; empty: plain colour
    float fillAmount = 1;  // 0..1, the shown share from the left
    // Degrees, counter-clockwise about the rectangle's centre. Drawing only: layout and hit
    // tests keep to the unturned rectangle.
    float rotation = 0;

    // The part of `rect` that is drawn for the current fill amount (clamped to 0..1).
    Rect FilledRect(const Rect& rect) const;
    float clampedFill() const;
    void SetFillAmount(float amount) { fillAmount = amount; }
};

}  // namespace engine
