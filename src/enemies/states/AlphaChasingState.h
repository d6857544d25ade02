#pragma once
// The alpha's chase: a roach's, except that a far target with the charge allowed makes it
// prepare a charge instead.
#include "enemies/states/RoachChasingState.h"

namespace game::AI {

class AlphaChasingState : public RoachChasingState {
public:
    HB_REFLECT_STRUCT(AlphaChasingState)

    void Transition() override;
};

}  // namespace game::AI
