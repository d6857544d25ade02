#pragma once
// A named AI state. The owning entity keeps its states as members (their tuning comes with
// the scene data), initialises each once with itself, its machine and the state's group
// (none for a state that belongs to no group), and the machine calls the hooks. Every hook
// does nothing unless a concrete state says otherwise.
#include <string>
#include <string_view>

namespace game {
class EntityBehaviour;
}

namespace game::AI {

class StateGroup;
class StateMachine;

class State {
public:
    State() = default;
    virtual ~State() = default;
    // A copy takes the tuning, never the links: those belong to the entity that initialises it.
    State(const State&) {}
    State& operator=(const State&) { return *this; }

    // The key under which the machine registers the state.
    virtual std::string_view Name() const = 0;
    virtual void Initialize(EntityBehaviour* enemy, AI::StateMachine* stateMachine,
                            StateGroup* group);
    virtual void Enter() {}
    virtual void LogicUpdate() {}
    virtual void PhysicsUpdate() {}
    virtual void Transition() {}
    virtual void Exit() {}

    AI::StateMachine* StateMachine() const { return _stateMachine; }
    StateGroup* Group() const { return _group; }
    EntityBehaviour* Entity() const { return _entity; }
    // "AI.RoachChasingState": namespace, a dot and class name.
    const std::string& QualifiedName() const;

protected:
    // The entity as the owner's class, none when it is of another class.
    template <class T>
    T* EntityAs() const {
        return dynamic_cast<T*>(_entity);
    }

    EntityBehaviour* _entity = nullptr;

private:
    AI::StateMachine* _stateMachine = nullptr;
    StateGroup* _group = nullptr;
    mutable std::string _qualifiedName;
};

}  // namespace game::AI
