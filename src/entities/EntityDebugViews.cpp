// The entities' drawings for the debug view: each pathfinder's remaining path and each
// entity's line to its current target. Registered once, when the gameplay library loads.
#include "entities/EntityPathfinder.h"
#include "platform/debug/DebugDraw.h"
#include "platform/object/World.h"

namespace game {

namespace {

const engine::Color PathColour(1.0f, 0.3f, 1.0f, 1);
const engine::Color TargetColour(1.0f, 0.15f, 0.15f, 1);
const engine::Vector3 Lift(0, 0.1f, 0);  // paths are drawn just above the ground

void DrawPaths() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    for (EntityPathfinder* p : world->scene().FindObjectsOfType<EntityPathfinder>()) {
        engine::Transform* goal = p->PathfindingTarget();
        if (!goal) continue;
        engine::Vector3 from = p->transform().position();
        if (const auto* corners = p->CurrentPath()) {
            for (const engine::Vector3& c : *corners) {
                engine::DebugDraw::Line(from + Lift, c + Lift, PathColour);
                from = c;
            }
        }
        engine::DebugDraw::Line(from + Lift, goal->position() + Lift, PathColour);
    }
}

void DrawTargets() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    for (EntityBehaviour* e : world->scene().FindObjectsOfType<EntityBehaviour>())
        if (EntityBehaviour* target = e->Target())
            engine::DebugDraw::Line(e->transform().position(), target->transform().position(),
                                    TargetColour);
}

[[maybe_unused]] const bool Registered = [] {
    engine::DebugDraw::AddProvider(DrawPaths);
    engine::DebugDraw::AddProvider(DrawTargets);
    return true;
}();

}  // namespace

}  // namespace game
