#pragma once
// An entity that thinks with a state machine; the debug view writes the machine's current
// state over every such entity.
namespace game::AI {

class StateMachine;

class IStateMachineOwner {
public:
    virtual const StateMachine& Machine() const = 0;

protected:
    ~IStateMachineOwner() = default;
};

}  // namespace game::AI
