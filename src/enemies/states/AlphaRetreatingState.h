#pragma once
// The alpha's retreat: it starts circling only when its group found no reason to chase again.
#include "enemies/states/RoachRetreatingState.h"

namespace game::AI {

class AlphaRetreatingState : public RoachRetreatingState {
public:
    HB_REFLECT_STRUCT(AlphaRetreatingState)

    void Transition() override;
};

}  // namespace game::AI
