#pragma once
// A roach standing: no behaviour of its own; its transition is the non-combat group's check,
// which rescans every scan period and hands over to chasing once a target lives.
#include "enemies/states/InterruptedState.h"

namespace game::AI {

class RoachIdleState : public InterruptedState {
public:
    std::string_view Name() const override { return "RoachIdle"; }
};

}  // namespace game::AI
