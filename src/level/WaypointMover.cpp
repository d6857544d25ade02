/*
 * Steps the object towards the current point each frame and picks the next one on arrival,
 * wrapping from the last to the first.
 */
#include "level/WaypointMover.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(WaypointMover)

void WaypointMover::Reflect(engine::Reflector<WaypointMover>& r) {
    r.Field(HB_FIELD(_points)).Field(HB_FIELD(_speed));
}

void WaypointMover::Update() {
    if (_points.empty()) return;
    // Guards the index in case the list is shorter than it was.
    if (_next >= _points.size()) _next = 0;
    engine::Vector3 p = transform().position();
    engine::Vector3 to = _points[_next];
    // The step scales with frame time: at speed 2, a 0.1 second frame moves 0.2 units.
    engine::Vector3 moved = engine::Mathf::MoveTowards(p, to, _speed * engine::Time::deltaTime());
    transform().SetPosition(moved);
    // With three points, index 2 is followed by (2 + 1) % 3 = 0.
    if (engine::ApproximatelyEqual(moved, to)) _next = (_next + 1) % _points.size();
}

}  // namespace game
