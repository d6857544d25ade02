/*
 * Keeps an ally standing while the player is at a middle distance. Enter draws one look direction,
 * LogicUpdate turns towards it a little each frame, and Transition compares the distance to the
 * player with two limits to pick the next state.
 */
#include "allies/AllyIdleState.h"

#include <glm/geometric.hpp>

#include "allies/AllyNonCombatGroup.h"
#include "allies/BaseAllyBehaviour.h"
#include "core/TransformExtensions.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(AllyIdleState)

void AllyIdleState::Reflect(engine::Reflector<AllyIdleState>& r) {
    r.Field(HB_FIELD(_distanceToRetreat))
        .Field(HB_FIELD(_distanceToFollow))
        .Field(HB_FIELD(_rotationSpeed));
}

BaseAllyBehaviour* AllyIdleState::Ally() const {
    return EntityAs<BaseAllyBehaviour>();
}

void AllyIdleState::Enter() {
    engine::Vector3 f = Ally()->transform().forward();
    // The sideways draw is centred on 0, not on the current facing.
    float x = engine::Random::Range(f.x - 0.25f, f.x + 0.25f);
    float z = engine::Random::Range(-0.25f, 0.25f);
    // Not normalised: with a forward x of 0.8, x falls between 0.55 and 1.05 and z between -0.25
    // and 0.25.
    _lookDirection = engine::Vector3(x, 0, z);
}

void AllyIdleState::LogicUpdate() {
    TransformExtensions::LookInDirection(Ally()->transform(), _lookDirection,
                                         _rotationSpeed * engine::Time::deltaTime());
}

void AllyIdleState::Transition() {
    InterruptedState::Transition();
    BaseAllyBehaviour* ally = Ally();
    if (!ally->Player()) return;
    float d = ally->DistanceTo(ally->Player()->transform().position());
    // With the default limits the ally stays idle from 2 to 5 units, both ends included.
    if (d < _distanceToRetreat)
        Group()->ChangeState(AllyNonCombatGroup::RetreatPlayerState);
    else if (d > _distanceToFollow)
        Group()->ChangeState(AllyNonCombatGroup::MoveToPlayerState);
}

}  // namespace game::AI
