#pragma once
// Moves its object through a loop of points at a constant speed (a moving marker, a patrol).
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"

namespace game {

class WaypointMover : public engine::Component {
    HB_REFLECT(WaypointMover, engine::Component)
protected:
    void Update() override;

    std::vector<engine::Vector3> _points;
    float _speed = 2;  // units per second
    std::size_t _next = 0;
};

}  // namespace game
