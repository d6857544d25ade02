#pragma once
// Some time after death, freezes the ragdoll and lets the corpse sink slowly into the ground
// until the body is put away; a health reset (the pool handing the body out again) undoes it.
#include <vector>

#include "core/MyTimer.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class EntityStats;

class BurialBehaviour : public engine::Component {
    HB_REFLECT(BurialBehaviour, engine::Component)
public:
    static constexpr float SinkSpeed = 1;  // units per second

    void ProccesReset();
    void DisableRagdollPhysics();
    bool Finished() const { return _finished; }

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<EntityStats> _entity;  // this object's or a parent's when unset
    float _deley = 2;                  // seconds from death to burial
    std::vector<engine::Collider*> _colliders;
    std::vector<engine::Rigidbody*> _rigidbodies;
    MyTimer _delayTimer;
    bool _finished = false;
    engine::Event<>::Id _resetSubscription = 0;
    bool _subscribed = false;
};

}  // namespace game
