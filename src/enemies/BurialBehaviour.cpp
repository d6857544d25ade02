/*
 * Waits out a delay once the entity is dead, then lowers its transform every frame with the
 * ragdoll's physics off. Awake gathers colliders and rigidbodies once, Update runs the delay and
 * the sinking, and ProccesReset puts physics and timer back when health is reset. _finished says
 * that sinking has begun, so physics is switched off once per death.
 */
#include "enemies/BurialBehaviour.h"

#include "entities/EntityStats.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(BurialBehaviour)

void BurialBehaviour::Reflect(engine::Reflector<BurialBehaviour>& r) {
    r.Field(HB_FIELD(_entity)).Field(HB_FIELD(_deley));
}

void BurialBehaviour::Awake() {
    if (!_entity) _entity = gameObject().GetComponentInParent<EntityStats>();
    _delayTimer = MyTimer(_deley);
    if (EntityStats* e = _entity.get()) {
        // Inactive children are included, so ragdoll parts that are still switched off are found
        // too.
        _colliders = e->gameObject().GetComponentsInChildren<engine::Collider>(true);
        _rigidbodies = e->gameObject().GetComponentsInChildren<engine::Rigidbody>(true);
    }
}

void BurialBehaviour::OnEnable() {
    // The flag keeps the component to one subscription, whose id OnDisable needs to remove it.
    if (EntityStats* e = _entity.get(); e && !_subscribed) {
        _resetSubscription = e->OnHealthReseted.Subscribe([this] { ProccesReset(); }, this);
        _subscribed = true;
    }
}

void BurialBehaviour::OnDisable() {
    if (EntityStats* e = _entity.get(); e && _subscribed)
        e->OnHealthReseted.Unsubscribe(_resetSubscription);
    _subscribed = false;
}

void BurialBehaviour::Update() {
    EntityStats* e = _entity.get();
    if (!e || !e->IsDead()) return;
    const float dt = engine::Time::deltaTime();
    _delayTimer.Tick(dt);
    if (!_delayTimer.Finished()) return;
    if (!_finished) DisableRagdollPhysics();
    engine::Transform& t = e->transform();
    t.SetPosition(t.position() - engine::Vectors::up * (SinkSpeed * dt));
    _finished = true;
}

void BurialBehaviour::DisableRagdollPhysics() {
    // Kinematic bodies ignore gravity and contacts, so physics no longer works against the
    // sinking.
    for (engine::Rigidbody* rb : _rigidbodies) rb->SetIsKinematic(true);
    // As triggers the limbs pass through the ground. The collider on the entity's own object is
    // left alone, here and in the reset.
    for (engine::Collider* c : _colliders)
        if (&c->gameObject() != &_entity->gameObject()) c->isTrigger = true;
}

void BurialBehaviour::ProccesReset() {
    _delayTimer = MyTimer(_deley);
    _finished = false;
    for (engine::Rigidbody* rb : _rigidbodies) rb->SetIsKinematic(false);
    if (!_entity) return;
    for (engine::Collider* c : _colliders)
        if (&c->gameObject() != &_entity->gameObject()) c->isTrigger = false;
}

}  // namespace game
