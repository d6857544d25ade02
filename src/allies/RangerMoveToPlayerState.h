#pragma once
// The ranger's walk back: always along the path, facing its target when it has one, and
// firing on the way when the target is in reach and straight ahead.
#include "allies/AllyMoveToPlayerState.h"

namespace game {
class RangerAllyBehaviour;
}

namespace game::AI {

class RangerMoveToPlayerState : public AllyMoveToPlayerState {
public:
    HB_REFLECT_STRUCT(RangerMoveToPlayerState)
    RangerAllyBehaviour* Ranger() const;
    void LogicUpdate() override;
    void Transition() override;
};

}  // namespace game::AI
