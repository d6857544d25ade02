#pragma once
// The ranger's chase: it stops half a unit short of the shared chase's stop, fires from the
// chase when the target is in reach and straight ahead, and stands once near enough.
#include "allies/AllyChasingState.h"

namespace game::AI {

class RangerChasingState : public AllyChasingState {
public:
    HB_REFLECT_STRUCT(RangerChasingState)
    void LogicUpdate() override;
    void Transition() override;
    void Exit() override;

    float _shootRadius = 4;  // units; kept for the data, nothing reads it
};

}  // namespace game::AI
