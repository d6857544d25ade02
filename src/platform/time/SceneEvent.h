#pragma once
// A designer-bound event (a door's OnTriggered, a shop's OnPurchaseDone ...): bindings read
// from scene data, each calling a method of a component on a target object with an optional
// argument, plus listeners added in code.
#include <functional>
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/time/Event.h"

namespace engine {

class SceneEvent {
public:
    struct Binding {
        Ref<Component> target;
        const TypeInfo* type = nullptr;  // the target's type, describing the method
        const MethodInfo* method = nullptr;
        EventArg arg;
    };

    void Invoke() const;
    Event<>::Id AddListener(std::function<void()> listener, const void* owner = nullptr) {
        return _listeners.Subscribe(std::move(listener), owner);
    }
    bool RemoveListener(Event<>::Id id) { return _listeners.Unsubscribe(id); }
    void RemoveListenersOf(const void* owner) { _listeners.UnsubscribeOwner(owner); }
    void RemoveAllListeners() { _listeners.Clear(); }

    std::vector<Binding> bindings;

    SceneEvent() = default;
    // Copies (Instantiate) carry the bindings; listeners belong to the code that added them.
    SceneEvent(const SceneEvent& other) : bindings(other.bindings) {}
    SceneEvent& operator=(const SceneEvent& other) {
        bindings = other.bindings;
        return *this;
    }

private:
    Event<> _listeners;
};

}  // namespace engine
