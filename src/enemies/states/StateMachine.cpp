/*
 * Runs one current state at a time and passes each phase on to it. The phase methods clear the
 * change flag, then call the state's hook; ChangeState sets the flag, exits the old state and
 * brings in the new one through Enter. Initialize uses the same Enter but no Exit. States are held
 * by bare pointer, so they must outlive the machine's use of them.
 */
#include "enemies/states/StateMachine.h"

#include "enemies/states/State.h"
#include "enemies/states/StateGroup.h"
#include "entities/EntityBehaviour.h"
#include "platform/debug/Assert.h"
#include "platform/services/Trace.h"

namespace game::AI {

void StateMachine::Initialize(State* startState) {
    HB_ASSERT(startState, "A machine starts in a state: pass the entity's start state.");
    std::string_view from = _currentState ? _currentState->Name() : std::string_view();
    Enter(startState, from);
}

void StateMachine::AddState(State* state) {
    HB_ASSERT(state, "Only a state can be registered with a machine.");
    // If the name is taken, emplace keeps the state registered first.
    auto [it, added] = _states.emplace(std::string(state->Name()), state);
    HB_ASSERT(added,
              "Each state name may be registered once per machine: give the state its own "
              "Name or register it only once.");
    (void)it;
}

State* StateMachine::GetState(std::string_view name) const {
    // The map's transparent comparison finds a string_view without building a string.
    auto it = _states.find(name);
    return it == _states.end() ? nullptr : it->second;
}

void StateMachine::ChangeState(State* state) {
    if (_stateChangedRecently) return;
    HB_ASSERT(_currentState, "A machine changes state only after Initialize gave it a state.");
    HB_ASSERT(state, "A machine changes only to a state: pass one of the entity's states.");
    // Set before Exit and Enter, so a change requested from inside either hook is ignored.
    _stateChangedRecently = true;
    State* from = _currentState;
    from->Exit();
    Enter(state, from->Name());
}

void StateMachine::ChangeState(std::string_view state) {
    if (_stateChangedRecently) return;
    HB_ASSERT(_currentState, "A machine changes state only after Initialize gave it a state.");
    State* to = GetState(state);
    HB_ASSERT(to, "A machine changes by name only to a registered state: AddState it first.");
    _stateChangedRecently = true;
    State* from = _currentState;
    from->Exit();
    Enter(to, from->Name());
}

void StateMachine::Enter(State* state, std::string_view from) {
    _currentState = state;
    // Traced before the hook runs, so if a hook run by Initialize changes state itself, the rows
    // stay in order.
    if (engine::Trace::IsOpen()) {
        EntityBehaviour* owner = state->Entity();
        engine::Trace::Write("state", {{"who", owner ? owner->gameObject().name() : ""},
                                       {"from", from},
                                       {"to", state->Name()}});
    }
    state->Enter();
}

void StateMachine::LogicUpdate() {
    _stateChangedRecently = false;
    HB_ASSERT(_currentState, "A machine runs only after Initialize gave it a state.");
    _currentState->LogicUpdate();
    // Built after the hook, so a change made in it shows at once; one made in another phase shows
    // after the next logic update.
    RebuildLabel();
}

void StateMachine::PhysicsUpdate() {
    _stateChangedRecently = false;
    HB_ASSERT(_currentState, "A machine runs only after Initialize gave it a state.");
    _currentState->PhysicsUpdate();
}

void StateMachine::TransitionUpdate() {
    _stateChangedRecently = false;
    HB_ASSERT(_currentState, "A machine runs only after Initialize gave it a state.");
    _currentState->Transition();
}

void StateMachine::RebuildLabel() {
    // The label is public, so emptying it from outside forces a rebuild.
    if (_currentState == _labelState && !CurrentStateName.empty()) return;
    _labelState = _currentState;
    CurrentStateName.clear();
    if (StateGroup* group = _currentState->Group()) {
        CurrentStateName += group->QualifiedName();
        CurrentStateName += '.';
    }
    CurrentStateName += _currentState->QualifiedName();
}

}  // namespace game::AI
