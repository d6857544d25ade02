/*
 * Stores a state's links to its entity, machine and group, and builds its qualified name from the
 * run-time class on first request.
 */
#include "enemies/states/State.h"

#include <typeinfo>

#include "enemies/states/QualifiedClassName.h"

namespace game::AI {

void State::Initialize(EntityBehaviour* enemy, AI::StateMachine* stateMachine, StateGroup* group) {
    _entity = enemy;
    _stateMachine = stateMachine;
    _group = group;
}

const std::string& State::QualifiedName() const {
    if (_qualifiedName.empty()) _qualifiedName = QualifiedClassName(typeid(*this));
    return _qualifiedName;
}

}  // namespace game::AI
