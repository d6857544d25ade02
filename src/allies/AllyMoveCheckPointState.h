#pragma once
// Registered with both allies and entered by nothing: only the group's check runs in it.
#include "enemies/states/InterruptedState.h"

namespace game::AI {

class AllyMoveCheckPointState : public InterruptedState {
public:
    std::string_view Name() const override { return "MoveToCheckPointState"; }
};

}  // namespace game::AI
