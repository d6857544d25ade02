#pragma once
// A state whose transition step lets its group decide first: a group-level change (the target
// is lost, the entity must back off) made there wins over the state's own checks in the same
// phase, because the machine takes only the first change of a phase. Concrete interrupted
// states that add checks call this Transition first.
#include "enemies/states/State.h"

namespace game::AI {

class InterruptedState : public State {
public:
    void Transition() override;
};

}  // namespace game::AI
