#pragma once
// A plain walker that chases a transform along the navigation mesh, avoiding its own side:
// the pathfinding and avoidance without any combat, for demo and test scenes.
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
    float _speed = 3;           // units per second
    float _stopDistance = 1.0f;  // units
};

}  // namespace game
