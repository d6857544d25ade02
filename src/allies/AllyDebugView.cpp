// The allies' drawing for the debug view: each ally's formation point beside the player, the
// line from the ally to it, and its leash round the player (the state label comes with every
// state machine). Registered once, when the gameplay library loads.
#include <cmath>

#include "allies/BaseAllyBehaviour.h"
#include "entities/PlayerBehaviour.h"
#include "platform/debug/DebugDraw.h"
#include "platform/object/World.h"

namespace game {

namespace {

const engine::Color PointColour(0.3f, 1.0f, 0.5f, 1);
const engine::Color LeashColour(0.3f, 0.8f, 1.0f, 1);
const engine::Color BrokenLeashColour(1.0f, 0.5f, 0.1f, 1);
const engine::Vector3 Lift(0, 0.05f, 0);
constexpr float PointRadius = 0.25f;  // units
constexpr int RingSegments = 48;

// A circle on the ground plane.
void Ring(const engine::Vector3& centre, float radius, const engine::Color& colour) {
    engine::Vector3 last = centre + engine::Vector3(radius, 0, 0);
    for (int i = 1; i <= RingSegments; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / RingSegments;
        engine::Vector3 next = centre + engine::Vector3(std::cos(a), 0, std::sin(a)) * radius;
        engine::DebugDraw::Line(last, next, colour);
        last = next;
    }
}

void DrawAllies() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    for (BaseAllyBehaviour* a : world->scene().FindObjectsOfType<BaseAllyBehaviour>()) {
        if (a->Stats() && a->Stats()->IsDead()) continue;
        if (engine::Transform* point = a->PlayerPosition()) {
            engine::DebugDraw::WireSphere(point->position() + Lift, PointRadius, PointColour);
            engine::DebugDraw::Line(a->transform().position() + Lift, point->position() + Lift,
                                    PointColour);
        }
        if (PlayerBehaviour* player = a->Player())
            Ring(player->transform().position() + Lift, a->ReturnToPlayerRadius(),
                 a->RequireReturning() ? BrokenLeashColour : LeashColour);
    }
}

[[maybe_unused]] const bool Registered = [] {
    engine::DebugDraw::AddProvider(DrawAllies);
    return true;
}();

}  // namespace

}  // namespace game
