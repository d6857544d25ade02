/*
 * Picks the chase speed afresh in each logic update and leaves the pursuit to the inherited
 * methods.
 */
#include "enemies/states/TeenRoachChasingState.h"

#include "enemies/RoachBehaviour.h"
#include "platform/data/ReflectionBuilder.h"

namespace game::AI {

HB_REGISTER_STRUCT(TeenRoachChasingState)

void TeenRoachChasingState::Reflect(engine::Reflector<TeenRoachChasingState>& r) {
    r.Field(HB_FIELD(_chasingSpeed))
        .Field(HB_FIELD(_updateTargetTime))
        .Field(HB_FIELD(_stopRange))
        .Field(HB_FIELD(_boostedSpeed))
        .Field(HB_FIELD(_rangeToBoost));
}

void TeenRoachChasingState::LogicUpdate() {
    if (!KeepTarget()) return;
    // With the defaults, 4.9 units away gives 4.5 units per second; at exactly 5 _chasingSpeed
    // applies.
    Chase(Roach()->DistanceToTarget() < _rangeToBoost ? _boostedSpeed : _chasingSpeed);
}

}  // namespace game::AI
