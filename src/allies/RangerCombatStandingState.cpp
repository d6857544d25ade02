/*
 * Keeps the ranger turned towards its target and picks the moment to fire or to chase. LogicUpdate
 * only rotates, and without a target asks the group to check its conditions; Transition compares
 * distance, attack watch and heading.
 */
#include "allies/RangerCombatStandingState.h"

#include <glm/geometric.hpp>

#include "allies/AllyCombatGroup.h"
#include "allies/BaseAllyBehaviour.h"
#include "core/TransformExtensions.h"
#include "core/Vector3Extension.h"
#include "enemies/states/StateMachine.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(RangerCombatStandingState)

void RangerCombatStandingState::Reflect(engine::Reflector<RangerCombatStandingState>& r) {
    r.Field(HB_FIELD(_rotationSpeed));
}

BaseAllyBehaviour* RangerCombatStandingState::Ally() const {
    return EntityAs<BaseAllyBehaviour>();
}

void RangerCombatStandingState::LogicUpdate() {
    BaseAllyBehaviour* ally = Ally();
    if (!ally->TargetExist()) {
        Group()->CheckConditions();
        return;
    }
    engine::Vector3 d = Vector3Extension::ExcludeY(engine::Mathf::Normalized(
        ally->Target()->transform().position() - ally->transform().position()));
    TransformExtensions::LookInDirection(ally->transform(), d,
                                         _rotationSpeed * engine::Time::deltaTime());
}

void RangerCombatStandingState::Transition() {
    InterruptedState::Transition();
    BaseAllyBehaviour* ally = Ally();
    if (!ally->TargetExist()) return;
    const engine::Vector3 toTarget =
        ally->Target()->transform().position() - ally->transform().position();
    float d = glm::length(toTarget);
    float r = ally->TargetRadius();
    // Normalized again after the height is removed, so the dot product below compares headings
    // alone, even for a target far above or below.
    engine::Vector3 flat =
        engine::Mathf::Normalized(Vector3Extension::ExcludeY(engine::Mathf::Normalized(toTarget)));
    // Reach is measured from the unscaled capsule radius: 0.5 plus the default 1.75 means closer
    // than 2.25. The limit of 0.75 allows about 41 degrees off the heading, wider than the 0.9
    // used in the chase.
    if (d < r + ally->AttackRadius() && ally->AttackWatch().Check(ally->AttackRate()) &&
        glm::dot(flat, ally->transform().forward()) > 0.75f)
        Group()->ChangeState(AllyCombatGroup::AttackState);
    else if (d + 0.5f > r + ally->ChasingStopRadius())
        Group()->ChangeState(AllyCombatGroup::ChasingState);
}

}  // namespace game::AI
