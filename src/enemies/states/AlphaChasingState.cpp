/*
 * Tests for a charge before the roach's own chase transitions, which run only when no charge is
 * chosen.
 */
#include "enemies/states/AlphaChasingState.h"

#include "enemies/AlphaRoach.h"
#include "enemies/states/AlphaCombatGroup.h"
#include "enemies/states/StateGroup.h"
#include "platform/data/ReflectionBuilder.h"

namespace game::AI {

HB_REGISTER_STRUCT(AlphaChasingState)

void AlphaChasingState::Reflect(engine::Reflector<AlphaChasingState>& r) {
    r.Field(HB_FIELD(_chasingSpeed)).Field(HB_FIELD(_updateTargetTime)).Field(HB_FIELD(_stopRange));
}

void AlphaChasingState::Transition() {
    auto* alpha = EntityAs<AlphaRoach>();
    // The target is checked explicitly because the distance without one is infinite and would pass
    // as far enough.
    if (alpha->Target() && alpha->RamWatch.Check(alpha->RamRate()) &&
        alpha->DistanceToTarget() > alpha->DistanceToRam()) {
        alpha->RamWatch.Reset();
        Group()->ChangeState(AlphaCombatGroup::RamPreparingState);
        return;
    }
    RoachChasingState::Transition();
}

}  // namespace game::AI
