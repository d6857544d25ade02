/*
 * Forwards a group's requests to its machine, so the limit of one change per phase applies to them
 * too, and Run has no effect once that change is spent.
 */
#include "enemies/states/StateGroup.h"

#include <typeinfo>

#include "enemies/states/QualifiedClassName.h"
#include "enemies/states/StateMachine.h"
#include "platform/debug/Assert.h"

namespace game::AI {

void StateGroup::Initialize(StateMachine* machine, EntityBehaviour* entity, State* startState) {
    _stateMachine = machine;
    _entity = entity;
    _startState = startState;
}

void StateGroup::Run() {
    HB_ASSERT(_stateMachine && _startState,
              "A group runs only once initialised with its machine and start state.");
    _stateMachine->ChangeState(_startState);
}

void StateGroup::ChangeState(std::string_view name) {
    HB_ASSERT(_stateMachine, "A group changes state only once initialised with its machine.");
    _stateMachine->ChangeState(name);
}

const std::string& StateGroup::QualifiedName() const {
    // The run-time type names the concrete group, not this base; the name is built once and kept.
    if (_qualifiedName.empty()) _qualifiedName = QualifiedClassName(typeid(*this));
    return _qualifiedName;
}

}  // namespace game::AI
