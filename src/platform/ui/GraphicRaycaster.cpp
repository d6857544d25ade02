/*
 * Lists the graphics under a screen point, front-most first. UiRaycast walks the canvases against
 * their draw order, and AppendHits does the same with the elements of each, so the event system
 * can take the first hit as the one on top.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiLayout.h"

namespace engine {

HB_REGISTER(GraphicRaycaster)

void GraphicRaycaster::Reflect(Reflector<GraphicRaycaster>&) {}

namespace {

bool Raycasting(const GraphicRaycaster& raycaster) {
    return raycaster.enabled() && raycaster.gameObject().activeInHierarchy();
}

void AppendHits(Canvas& canvas, Vector2 point, std::vector<UiHit>& out) {
    std::vector<UiLayout::Element> elements;
    UiLayout::AppendElements(canvas, elements);
    // Elements with raycastTarget off are skipped, so they neither receive the pointer nor block
    // what lies behind them.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (it->graphic->raycastTarget && UiLayout::Contains(it->rect, point.x, point.y))
            out.push_back({&it->graphic->gameObject(), it->graphic, it->rect});
}

}  // namespace

std::vector<UiHit> GraphicRaycaster::Raycast(Vector2 screenPoint) const {
    std::vector<UiHit> hits;
    if (!Raycasting(*this)) return hits;
    if (auto* canvas = gameObject().GetComponent<Canvas>()) AppendHits(*canvas, screenPoint, hits);
    return hits;
}

std::vector<UiHit> UiRaycast(Vector2 screenPoint) {
    std::vector<UiHit> hits;
    World* world = World::Current();
    if (!world) return hits;
    std::vector<Canvas*> canvases = UiLayout::CanvasesInDrawOrder(world->scene());
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto* raycaster = (*it)->gameObject().GetComponent<GraphicRaycaster>();
        // A canvas without an active raycaster on its own object adds no hits, and the canvases
        // behind it can still be reached.
        if (raycaster && Raycasting(*raycaster)) AppendHits(**it, screenPoint, hits);
    }
    return hits;
}

}  // namespace engine
