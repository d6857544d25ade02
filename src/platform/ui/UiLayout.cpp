/*
 * Turns the object tree into screen rectangles and a back-to-front list of graphics. DrawOrder
 * sorts the canvases, and AppendElements walks each one downwards, an object's rectangle serving
 * as the parent rectangle of its children. ScreenRectOf finds the rectangle of a single object by
 * climbing to its canvas and repeating the placement on the way down. Both routes place objects
 * through PlaceIn, so a change to the placement rule belongs there. No results are kept between
 * calls.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

namespace engine::UiLayout {

namespace {

Rect PlaceIn(const GameObject& object, const Rect& parent, float scale) {
    // The canvas test comes first: a canvas takes its own pixel rectangle and ignores both the
    // parent and any UiRect beside it.
    if (auto* canvas = object.GetComponent<Canvas>()) return canvas->pixelRect();
    if (auto* rect = object.GetComponent<UiRect>()) return rect->Place(parent, scale);
    return parent;
}

void Walk(const GameObject& object, const Rect& parent, Canvas& canvas, float scale,
          std::vector<Element>& out) {
    if (!object.activeInHierarchy()) return;
    // Needed even when the object has no graphic, because its children are placed inside it.
    const Rect rect = PlaceIn(object, parent, scale);
    // Walked for every pointer test and every drawn frame: no list of its own per object.
    for (auto& c : object.components())
        if (Graphic* g = ComponentCast<Graphic>(c.get()); g && g->enabled())
            out.push_back({g, rect, &canvas});
    for (Transform* child : object.transform().children()) {
        const GameObject& next = child->gameObject();
        // A nested canvas is a layer of its own, drawn in its own turn.
        if (!next.activeInHierarchy() || next.GetComponent<Canvas>()) continue;
        Walk(next, rect, canvas, scale, out);
    }
}

}  // namespace

Canvas* CanvasOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
    return nullptr;
}

Rect ScreenRectOf(const GameObject& object) {
    Canvas* canvas = CanvasOf(object);
    if (!canvas)
        return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // Rebuild the chain from the canvas down; UI trees are shallow.
    std::vector<const GameObject*> chain;
    // The canvas's own object is included, so the chain ends with it.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (&t->gameObject() == &canvas->gameObject()) break;
    }
    const float scale = canvas->scaleFactor();
    Rect rect = canvas->pixelRect();
    // Runs in reverse, from the canvas to the object, since each step needs its parent's finished
    // rectangle.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = PlaceIn(**it, rect, scale);
    return rect;
}

std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (c->enabled() && c->gameObject().activeInHierarchy()) canvases.push_back(c);
    // The search visits objects in creation order; a stable sort keeps it for equal orders.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        // Lower orders come first, so the highest is drawn last and ends on top.
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

void AppendElements(Canvas& canvas, std::vector<Element>& out) {
    if (!canvas.enabled() || !canvas.gameObject().activeInHierarchy()) return;
    Walk(canvas.gameObject(), canvas.pixelRect(), canvas, canvas.scaleFactor(), out);
}

std::vector<Element> DrawOrder(const Scene& scene) {
    std::vector<Element> out;
    for (Canvas* canvas : CanvasesInDrawOrder(scene)) AppendElements(*canvas, out);
    return out;
}

bool Contains(const Rect& rect, float x, float y) {
    // The right and top edges are excluded, so neighbours sharing an edge are not both hit: x 0
    // with width 100 holds 0 but not 100. An empty rectangle contains no point.
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

}  // namespace engine::UiLayout
