/*
 * Brings the ranger back to its point beside the player while it can still fight. LogicUpdate
 * walks to the point but faces the target if there is one, which lets Transition fire on the way.
 * An attack started here hands control to the attack state, which returns to this walk while the
 * ally is beyond the leash or not yet marked as returned.
 */
#include "allies/RangerMoveToPlayerState.h"

#include <glm/geometric.hpp>

#include "allies/AllyNonCombatGroup.h"
#include "allies/RangerAllyBehaviour.h"
#include "core/TransformExtensions.h"
#include "core/Vector3Extension.h"
#include "enemies/states/StateMachine.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(RangerMoveToPlayerState)

void RangerMoveToPlayerState::Reflect(engine::Reflector<RangerMoveToPlayerState>& r) {
    r.Field(HB_FIELD(_stopRadius))
        .Field(HB_FIELD(_stopRadiusCombat))
        .Field(HB_FIELD(_followSpeed))
        .Field(HB_FIELD(_rotationSpeed));
}

RangerAllyBehaviour* RangerMoveToPlayerState::Ranger() const {
    return EntityAs<RangerAllyBehaviour>();
}

void RangerMoveToPlayerState::LogicUpdate() {
    BaseAllyBehaviour* ally = Ally();
    engine::Transform* point = ally->PlayerPosition();
    if (!point) return;
    // Set only when it differs, so the path target is not assigned anew on each update.
    if (ally->PathfindingTarget() != point) ally->SetPathfindingTarget(point);
    ally->PathfindingMove(FollowSpeed(PointDistance()));
    engine::Vector3 look =
        ally->TargetExist()
            ? Vector3Extension::ExcludeY(engine::Mathf::Normalized(
                  ally->Target()->transform().position() - ally->transform().position()))
            : Vector3Extension::ExcludeY(ally->MoveDirection());
    TransformExtensions::LookInDirection(ally->transform(), look,
                                         _rotationSpeed * engine::Time::deltaTime());
}

void RangerMoveToPlayerState::Transition() {
    BaseAllyBehaviour* ally = Ally();
    float d = PointDistance();
    // The flag is raised before anything else, so the attack state and the checks below already
    // see the ally as returned in this same phase.
    if (d < _stopRadiusCombat) ally->ReturnedToPlayer = true;
    if (ally->TargetExist()) {
        const engine::Vector3 toTarget =
            ally->Target()->transform().position() - ally->transform().position();
        engine::Vector3 flat = Vector3Extension::ExcludeY(engine::Mathf::Normalized(toTarget));
        if (glm::length(toTarget) < ally->TargetRadius() + ally->AttackRadius() &&
            ally->AttackWatch().Check(ally->AttackRate()) &&
            glm::dot(flat, ally->transform().forward()) > 0.9f) {
            // The attack state belongs to the combat group, so the change goes through the
            // machine. It comes before the leash check, so being too far from the player does not
            // prevent a shot.
            StateMachine()->ChangeState(Ranger()->AttackState());
            return;
        }
    }
    // Beyond the leash the walk simply continues: neither the group's conditions nor idling may
    // end it.
    if (ally->RequireReturning()) return;
    bool changed = Group()->CheckConditions();
    // Idle is chosen only if the group made no change of its own, so it cannot override one.
    if (!changed && d < _stopRadius) Group()->ChangeState(AllyNonCombatGroup::IdleState);
}

}  // namespace game::AI
