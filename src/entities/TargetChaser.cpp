#include "entities/TargetChaser.h"

#include "platform/ReflectionBuilder.h"

namespace game {

HB_REGISTER(TargetChaser)

void TargetChaser::Reflect(engine::Reflector<TargetChaser>& r) {
    r.Field("_chase", &TargetChaser::_chase)
        .Field("_speed", &TargetChaser::_speed)
        .Field("_stopDistance", &TargetChaser::_stopDistance);
}

void TargetChaser::Start() {
    if (engine::GameObject* c = _chase.get()) SetPathfindingTarget(&c->transform());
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
