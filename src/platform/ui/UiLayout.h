#pragma once
// Layout of the screen-space UI, with no drawing: where each element is on screen and the
// order in which elements are drawn. Hit tests and the renderer both read it, so what is
// drawn on top is also what is hit first.
//
// Draw order: canvases by sortingOrder (equal orders by creation); within a canvas, an object
// before its children and children in sibling order, so later siblings and children cover
// earlier ones. Inactive objects, disabled graphics and disabled canvases take no part.
#include <vector>

#include "platform/math/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Scene;

namespace UiLayout {

struct Element {
    Graphic* graphic;
    Rect rect;  // screen pixels, bottom-left origin
    Canvas* canvas;
};

// The nearest canvas on the object or above it; none when the object is not in a UI.
Canvas* CanvasOf(const GameObject& object);
// The object's rectangle in screen pixels (the whole screen outside any canvas).
Rect ScreenRectOf(const GameObject& object);

// The active, enabled canvases of the scene in draw order.
std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene);
// The canvas's visible graphics, back to front, appended to `out`.
void AppendElements(Canvas& canvas, std::vector<Element>& out);
// Every visible graphic of the scene, back to front.
std::vector<Element> DrawOrder(const Scene& scene);

bool Contains(const Rect& rect, float x, float y);

}  // namespace UiLayout
}  // namespace engine
