#pragma once
// What the UI draws and hit-tests: a coloured element filling its UiRect. Image and Text are
// the two kinds.
#include "platform/data/Reflection.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"

namespace engine {

class Canvas;

class Graphic : public Component {
    HB_REFLECT(Graphic, Component)
public:
    Color color{1, 1, 1, 1};
    // Whether pointer hit tests see this element (a transparent element still counts).
    bool raycastTarget = true;

    // A colour multiplied into `color` when drawing, set by the button that uses this graphic,
    // so tinting never overwrites the designer's colour.
    const Color& tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }
    Color drawColor() const {
        return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
    }

    Rect screenRect() const;
    Canvas* canvas() const;

protected:
    Graphic() = default;

private:
    Color _tint{1, 1, 1, 1};
};

}  // namespace engine
