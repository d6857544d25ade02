// The state machines' drawing for the debug view: each thinking entity's current state label
// just above its head. Registered once, when the gameplay library loads.
#include "enemies/states/IStateMachineOwner.h"
#include "enemies/states/State.h"
#include "enemies/states/StateMachine.h"
#include "entities/EntityBehaviour.h"
#include "platform/debug/DebugDraw.h"
#include "platform/object/World.h"
#include "platform/physics/CharacterController.h"

namespace game::AI {

namespace {

const engine::Color LabelColour(1.0f, 0.95f, 0.3f, 1);
constexpr float AboveHead = 0.4f;  // units over the top of the capsule

void DrawStates() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    for (EntityBehaviour* e : world->scene().FindObjectsOfType<EntityBehaviour>()) {
        auto* owner = dynamic_cast<const IStateMachineOwner*>(e);
        if (!owner) continue;
        const StateMachine& machine = owner->Machine();
        const State* state = machine.CurrentState();
        if (!state) continue;
        float height = 1;
        if (const engine::CharacterController* cc = e->Controller())
            height = cc->center.y + cc->height * 0.5f;
        const engine::Vector3 at =
            e->transform().position() + engine::Vector3(0, height + AboveHead, 0);
        engine::DebugDraw::Text(at,
                                machine.CurrentStateName.empty() ? std::string(state->Name())
                                                                 : machine.CurrentStateName,
                                LabelColour);
    }
}

[[maybe_unused]] const bool Registered = [] {
    engine::DebugDraw::AddProvider(DrawStates);
    return true;
}();

}  // namespace

}  // namespace game::AI
