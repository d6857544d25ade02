#pragma once
// Delivers physics messages to the components of an object (the hooks are protected).
#include "platform/object/GameObject.h"

namespace engine {

struct PhysicsMessages {
    static void Trigger(GameObject& object, Collider& other, bool enter) {
        // By index and re-reading the size: a handler may add components.
        auto& list = object.components();
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i].get();
            if (c->_dead) continue;
            if (enter)
                c->OnTriggerEnter(other);
            else
                c->OnTriggerExit(other);
        }
    }
    static void ControllerHit(GameObject& object, const ControllerColliderHit& hit) {
        auto& list = object.components();
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i].get();
            if (!c->_dead && c->isActiveAndEnabled()) c->OnControllerColliderHit(hit);
        }
    }
};

}  // namespace engine
