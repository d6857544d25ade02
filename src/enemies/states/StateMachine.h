#pragma once
// The named-state brain of one AI entity. The entity owns the machine, its groups and its
// states, fills the machine once on creation and drives it: LogicUpdate every frame after its
// own per-frame work, PhysicsUpdate every physics step, TransitionUpdate after all of the
// frame's updates. Each of the three phases takes at most one state change: the first request
// in a phase wins and every further one until the next phase is ignored, whoever makes it (the
// current state, its group, or an event handler of the entity between phases).
//
// Every change (and every initialisation) writes a "state" trace row with the owner's object
// name and the two state names.
#include <map>
#include <string>
#include <string_view>

namespace game::AI {

class State;

class StateMachine {
public:
    StateMachine() = default;
    // States and groups point at their machine: it lives and dies with its entity.
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // A display label for watching the entity while it runs: the current state's group's
    // qualified class name and a dot, when it has a group, then the state's own
    // ("AI.RoachCombatGroup.AI.RoachChasingState"). Empty until the first logic update, then
    // rebuilt after each. Nothing in the game reads it.
    std::string CurrentStateName;

    State* CurrentState() const { return _currentState; }

    // Makes the state current and enters it; the state current before (a pooled entity's last
    // one, already exited at its death) gets no Exit. Leaves the phase's change flag alone.
    void Initialize(State* startState);
    // Registers the state under its name; a name may be registered once per machine.
    void AddState(State* state);
    // The registered state of that name, none when there is none.
    State* GetState(std::string_view name) const;
    // Ignored when this phase has already changed state. Otherwise exits the current state and
    // enters the new one, even when it is the current one (its timers restart).
    void ChangeState(State* state);
    void ChangeState(std::string_view state);

    void LogicUpdate();
    void PhysicsUpdate();
    void TransitionUpdate();

    // Whether a change has taken effect since the current phase began.
    bool StateChangedRecently() const { return _stateChangedRecently; }

private:
    void Enter(State* state, std::string_view from);
    void RebuildLabel();

    State* _currentState = nullptr;
    // The state the label was last built for, so that an unchanged state costs nothing.
    const State* _labelState = nullptr;
    bool _stateChangedRecently = false;
    std::map<std::string, State*, std::less<>> _states;
};

}  // namespace game::AI
