#pragma once
// Pointer hit tests against the UI. A canvas takes part in hit tests through a
// GraphicRaycaster on its own object; UiRaycast asks every such canvas at once.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

struct UiHit {
    GameObject* gameObject;
    Graphic* graphic;
    Rect rect;  // screen pixels
};

class GraphicRaycaster : public Component {
    HB_REFLECT(GraphicRaycaster, Component)
public:
    // Every raycast target of this canvas under the point (screen pixels, bottom-left
    // origin), front to back. Empty when the raycaster, its canvas or its object is off.
    std::vector<UiHit> Raycast(Vector2 screenPoint) const;
    std::vector<UiHit> Raycast(const Vector3& screenPoint) const {
        return Raycast(Vector2(screenPoint.x, screenPoint.y));
    }
};

// Every raycast target under the point on every canvas with a raycaster, front to back
// (canvases with a higher sortingOrder first). Empty without a current world.
std::vector<UiHit> UiRaycast(Vector2 screenPoint);
inline std::vector<UiHit> UiRaycast(const Vector3& screenPoint) {
    return UiRaycast(Vector2(screenPoint.x, screenPoint.y));
}

}  // namespace engine
