#pragma once
// A group of states with the condition under which the entity must leave it. Each concrete
// group examines its entity in CheckConditions; when the entity must leave, it changes to the
// start state of the group that takes over and returns true. Groups may do periodic work
// there too (a rescan for targets).
#include <string>
#include <string_view>

namespace game {
class EntityBehaviour;
}

namespace game::AI {

class State;
class StateMachine;

class StateGroup {
public:
    StateGroup() = default;
    virtual ~StateGroup() = default;
    StateGroup(const StateGroup&) = delete;
    StateGroup& operator=(const StateGroup&) = delete;

    void Initialize(StateMachine* machine, EntityBehaviour* entity, State* startState);
    // Hands over to this group: changes to its start state.
    void Run();
    // Moves within the group (or anywhere) by name.
    void ChangeState(std::string_view name);
    virtual bool CheckConditions() = 0;

    State* StartState() const { return _startState; }
    // "AI.RoachCombatGroup": namespace, a dot and class name.
    const std::string& QualifiedName() const;

protected:
    template <class T>
    T* EntityAs() const {
        return dynamic_cast<T*>(_entity);
    }

    StateMachine* _stateMachine = nullptr;
    EntityBehaviour* _entity = nullptr;

private:
    State* _startState = nullptr;
    mutable std::string _qualifiedName;
};

}  // namespace game::AI
