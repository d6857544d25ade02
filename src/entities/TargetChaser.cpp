#include "entities/TargetChaser.h"

#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(TargetChaser)

void TargetChaser::Reflect(engine::Reflector<TargetChaser>& r) {
    r.Field(HB_FIELD(_chase)).Field(HB_FIELD(_speed)).Field(HB_FIELD(_stopDistance));
}

void TargetChaser::Start() {
    engine::GameObject* c = _chase.get();
    if (!c) return;
    SetPathfindingTarget(&c->transform());
    // An entity chased is also the target, so that avoidance (which needs a valid target)
    // keeps the chasers of one side apart on the way.
    SetTarget(c);
}

void TargetChaser::Update() {
    EntityPathfinder::Update();
    engine::Transform* t = PathfindingTarget();
    if (!t) return;
    engine::Vector3 d = t->position() - transform().position();
    d.y = 0;
    if (glm::length(d) > _stopDistance) PathfindingMove(_speed);
}

}  // namespace game
