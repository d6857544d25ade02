#pragma once
// The alpha roach's combat states by name; the group checks exactly as the roach's.
#include "enemies/states/RoachCombatGroup.h"

namespace game::AI {

class AlphaCombatGroup : public RoachCombatGroup {
public:
    static constexpr const char* RamPreparingState = "RamPreparing";
    static constexpr const char* RamState = "Ram";
    static constexpr const char* ObstacleHitState = "RamObstacleHit";
    static constexpr const char* RamAttackState = "AlphaRamAttack";
};

}  // namespace game::AI
