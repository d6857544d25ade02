#pragma once
// A plain walker that chases an object along the navigation mesh, avoiding its own side:
// the pathfinding and avoidance without any combat, for demo and test scenes. When the chased
// object is an entity of the other side it is also the target. Without anything to chase it
// stands still, which makes it a plain entity for others to chase.
#include "entities/EntityPathfinder.h"

namespace game {

class TargetChaser : public EntityPathfinder {
    HB_REFLECT(TargetChaser, EntityPathfinder)
public:
    float Speed() const { return _speed; }

protected:
    void Start() override;
    void Update() override;

    engine::Ref<engine::GameObject> _chase;
    float _speed = 3;            // units per second
    float _stopDistance = 1.0f;  // units
};

}  // namespace game
