/*
 * Walks the ranger towards its target and decides when to fire or stand. LogicUpdate rescans, then
 * either follows the path or turns on the spot; Transition lets the group's conditions go first
 * and only then looks at distance, attack watch and heading.
 */
#include "allies/RangerChasingState.h"

#include <glm/geometric.hpp>

#include "allies/AllyCombatGroup.h"
#include "allies/BaseAllyBehaviour.h"
#include "allies/RangerCombatGroup.h"
#include "core/Vector3Extension.h"
#include "enemies/states/StateMachine.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"

namespace game::AI {

HB_REGISTER_STRUCT(RangerChasingState)

void RangerChasingState::Reflect(engine::Reflector<RangerChasingState>& r) {
    r.Field(HB_FIELD(_chasingSpeed))
        .Field(HB_FIELD(_rotationSpeed))
        .Field(HB_FIELD(_updateTargetTime))
        .Field(HB_FIELD(_shootRadius));
}

void RangerChasingState::LogicUpdate() {
    BaseAllyBehaviour* ally = Ally();
    // Unlike the shared chase, the single scan without a target leaves the scan watch alone.
    if (!ally->TargetExist()) return ScanOnceWithoutTarget(false);
    RescanWhileChasing();
    // The rescan may have changed the target, so it is checked again before its position is used.
    if (!ally->TargetExist()) return;
    const engine::Vector3 moveDirection = Vector3Extension::ExcludeY(ally->MoveDirection());
    float d = ally->DistanceTo(ally->Target()->transform().position());
    // With a body of 0.5 and the default stop radius of 10, the ranger walks while farther than 10
    // and only turns to face the target from there on.
    float reach = ally->TargetBody() + ally->ChasingStopRadius() - 0.5f;
    if (d > reach) {
        ally->PathfindingMove(_chasingSpeed);
        TurnTowards(moveDirection);
    } else {
        TurnTowards(FlatDirectionToTarget());
    }
}

void RangerChasingState::Transition() {
    if (Group()->CheckConditions()) return;
    BaseAllyBehaviour* ally = Ally();
    if (!ally->TargetExist()) return;
    float d = ally->DistanceTo(ally->Target()->transform().position());
    float body = ally->TargetBody();
    engine::Vector3 flat = engine::Mathf::Normalized(FlatDirectionToTarget());
    // Firing is tested before standing because, with the default radii, a target within attack
    // reach is also within the stop radius and standing would win. A body of 0.5 gives a reach of
    // 2.25, and 0.9 allows about 26 degrees off the heading.
    if (d < body + ally->AttackRadius() && ally->AttackWatch().Check(ally->AttackRate()) &&
        glm::dot(flat, ally->transform().forward()) > 0.9f)
        Group()->ChangeState(AllyCombatGroup::AttackState);
    else if (d < body + ally->ChasingStopRadius())
        Group()->ChangeState(RangerCombatGroup::StandingState);
}

void RangerChasingState::Exit() {
    // Unlike the shared chase, the movement parameters stay as they are.
    Ally()->EnableAvoiding = false;
}

}  // namespace game::AI
