/*
 * Moves an ally towards its target and decides when it may strike. LogicUpdate first makes sure
 * there is a target, rescans when due, then walks the path or stands and turns; Transition tests
 * the target for an attack. The scan watch is shared with the combat group's check, which also
 * reads and resets it, so a rescan in one place puts off the next in the other. Avoiding is on
 * only between Enter and Exit.
 */
#include "allies/AllyChasingState.h"

#include <glm/geometric.hpp>

#include "allies/AllyCombatGroup.h"
#include "allies/BaseAllyBehaviour.h"
#include "core/TransformExtensions.h"
#include "core/Vector3Extension.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(AllyChasingState)

void AllyChasingState::Reflect(engine::Reflector<AllyChasingState>& r) {
    r.Field(HB_FIELD(_chasingSpeed))
        .Field(HB_FIELD(_rotationSpeed))
        .Field(HB_FIELD(_updateTargetTime));
}

BaseAllyBehaviour* AllyChasingState::Ally() const {
    return EntityAs<BaseAllyBehaviour>();
}

// Normalised before the height is dropped, so a target above or below gives a vector shorter than
// 1: an offset of (3, 4, 0) becomes (0.6, 0.8, 0), then (0.6, 0, 0).
engine::Vector3 AllyChasingState::FlatDirectionToTarget() const {
    BaseAllyBehaviour* ally = Ally();
    return Vector3Extension::ExcludeY(engine::Mathf::Normalized(
        ally->Target()->transform().position() - ally->transform().position()));
}

void AllyChasingState::TurnTowards(const engine::Vector3& direction) {
    TransformExtensions::LookInDirection(Ally()->transform(), direction,
                                         _rotationSpeed * engine::Time::deltaTime());
}

void AllyChasingState::Enter() {
    BaseAllyBehaviour* ally = Ally();
    ally->EnableAvoiding = true;
    if (ally->TargetExist() && ally->PathfindingTarget() != &ally->Target()->transform())
        ally->SetPathfindingTarget(&ally->Target()->transform());
}

void AllyChasingState::RescanWhileChasing() {
    BaseAllyBehaviour* ally = Ally();
    if (ally->ScanWatch().Check(_updateTargetTime) ||
        ally->PathfindingTarget() != &ally->Target()->transform()) {
        ally->ScanWatch().Reset();
        ally->UpdateTarget();
    }
}

void AllyChasingState::ScanOnceWithoutTarget(bool resetScanWatch) {
    // Set before the rescan and cleared only when that rescan finds a target, so further frames
    // without one return here.
    if (_targetScaned) return;
    BaseAllyBehaviour* ally = Ally();
    _targetScaned = true;
    ally->UpdateTarget();
    ally->ResetPathfinding();
    if (ally->TargetExist()) _targetScaned = false;
    if (resetScanWatch) ally->ScanWatch().Reset();
}

void AllyChasingState::LogicUpdate() {
    BaseAllyBehaviour* ally = Ally();
    if (!ally->TargetExist()) return ScanOnceWithoutTarget(true);
    RescanWhileChasing();
    // The rescan above can leave the ally without a target, and everything below dereferences it.
    if (!ally->TargetExist()) return;
    const engine::Vector3 moveDirection = ally->MoveDirection();
    float d = ally->DistanceTo(ally->Target()->transform().position());
    float reach = ally->TargetBody() + ally->ChasingStopRadius();
    if (d > reach) {
        ally->PathfindingMove(_chasingSpeed);
        TurnTowards(Vector3Extension::ExcludeY(moveDirection));
    } else {
        TurnTowards(FlatDirectionToTarget());
    }
}

void AllyChasingState::Transition() {
    InterruptedState::Transition();
    BaseAllyBehaviour* ally = Ally();
    if (!ally->TargetExist()) {
        Group()->CheckConditions();
        return;
    }
    engine::Vector3 offset = Vector3Extension::ExcludeY(ally->Target()->transform().position() -
                                                        ally->transform().position());
    float h = glm::length(offset);
    engine::Vector3 flat = engine::Mathf::Normalized(offset);
    // The reach is measured on the ground plane from the edge of the target's body. A dot product
    // above 0.85 means the target lies within about 32 degrees of the ally's facing.
    if (h < ally->TargetBody() + ally->AttackRadius() &&
        ally->AttackWatch().Check(ally->AttackRate()) &&
        glm::dot(flat, ally->transform().forward()) > 0.85f)
        Group()->ChangeState(AllyCombatGroup::AttackState);
}

void AllyChasingState::Exit() {
    BaseAllyBehaviour* ally = Ally();
    ally->ResetMovementParam();
    ally->EnableAvoiding = false;
}

}  // namespace game::AI
