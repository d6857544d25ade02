#include "platform/ui/Graphic.h"

#include "platform/ReflectionBuilder.h"
#include "platform/ui/UiLayout.h"

namespace engine {

HB_REGISTER(Graphic)

void Graphic::Reflect(Reflector<Graphic>& r) {
    r.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

Rect Graphic::screenRect() const {
    return UiLayout::ScreenRectOf(gameObject());
}
Canvas* Graphic::canvas() const {
    return UiLayout::CanvasOf(gameObject());
}

}  // namespace engine
