#pragma once
// Moves its object through a loop of points at a constant speed (a moving marker, a patrol).
#include <vector>

#include "platform/Component.h"
#include "platform/Reflection.h"
#include "platform/Vector.h"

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
