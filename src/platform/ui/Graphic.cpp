/*
 * Exposes colour and raycastTarget to reflection, leaving the tint out, and asks UiLayout for the
 * rectangle and canvas on each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/ui/UiLayout.h"

namespace engine {

HB_REGISTER(Graphic)

void Graphic::Reflect(Reflector<Graphic>& r) {
    r.Field(HB_FIELD(color)).Field(HB_FIELD(raycastTarget));
}

Rect Graphic::screenRect() const {
    return UiLayout::ScreenRectOf(gameObject());
}
Canvas* Graphic::canvas() const {
    return UiLayout::CanvasOf(gameObject());
}

}  // namespace engine
