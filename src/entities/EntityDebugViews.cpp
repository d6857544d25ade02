// The entities' drawings for the debug view: each pathfinder's remaining path and each
// entity's line to its current target. Registered once, when the gameplay library loads.
#include "entities/EntityPathfinder.h"
#include "platform/DebugDraw.h"
#include "platform/World.h"

namespace game {

namespace {

const engine::Color kPathColour(1.0f, 0.3f, 1.0f, 1);
const engine::Color kTargetColour(1.0f, 0.15f, 0.15f, 1);
const engine::Vector3 kLift(0, 0.1f, 0);  // paths are drawn just above the ground

void DrawPaths() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    for (EntityPathfinder* p : world->scene().FindObjectsOfType<EntityPathfinder>()) {
        engine::Transform* goal = p->PathfindingTarget();
        if (!goal) continue;
        engine::Vector3 from = p->transform().position();
        if (const auto* corners = p->CurrentPath()) {
            for (const engine::Vector3& c : *corners) {
                engine::DebugDraw::Line(from + kLift, c + kLift, kPathColour);
                from = c;
            }
        }
        engine::DebugDraw::Line(from + kLift, goal->position() + kLift, kPathColour);
    }
}

void DrawTargets() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    for (EntityBehaviour* e : world->scene().FindObjectsOfType<EntityBehaviour>())
        if (EntityBehaviour* target = e->Target())
            engine::DebugDraw::Line(e->transform().position(), target->transform().position(),
                                    kTargetColour);
}

[[maybe_unused]] const bool kRegistered = [] {
    engine::DebugDraw::AddProvider(DrawPaths);
    engine::DebugDraw::AddProvider(DrawTargets);
    return true;
}();

}  // namespace

}  // namespace game
