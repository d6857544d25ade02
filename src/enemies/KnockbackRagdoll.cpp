/*
 * Waits for the enemy's OnDied, then switches its puppet on, kills it and, one frame later, pushes
 * the bodies that Start collected. Both OnEnable and Start try to subscribe, since the stats may
 * not be there at the first enable; _subscribedTo keeps that to one handler.
 */
#include "enemies/KnockbackRagdoll.h"

#include <glm/geometric.hpp>

#include "combat/ShootingBehaviour.h"
#include "combat/WeaponData.h"
#include "combat/WeaponObject.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/RagdollController.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

namespace game {

HB_REGISTER(KnockbackRagdoll)

void KnockbackRagdoll::Reflect(engine::Reflector<KnockbackRagdoll>& r) {
    r.Field(HB_FIELD(_ragdollController))
        .Field(HB_FIELD(_entity))
        .Field(HB_FIELD(_ragdollParent))
        .Field(HB_FIELD(_forceRadius))
        .Field(HB_FIELD(_offset));
}

void KnockbackRagdoll::Awake() {
    if (!_ragdollController)
        _ragdollController = gameObject().GetComponentInParent<RagdollController>();
    if (!_entity) _entity = gameObject().GetComponentInParent<EnemyBehaviour>();
}

void KnockbackRagdoll::Start() {
    // One handler per death: the enable step may have subscribed already.
    Subscribe();
    engine::GameObject* parent = _ragdollParent.get();
    if (!parent && _entity) parent = &_entity->gameObject();
    _bodiesToKnockback.clear();
    if (parent)
        for (engine::Rigidbody* rb : parent->GetComponentsInChildren<engine::Rigidbody>(true))
            _bodiesToKnockback.emplace_back(rb);
}

void KnockbackRagdoll::OnEnable() {
    // Start does not run a second time, so this is what brings the handler back after a disable.
    if (_entity && _entity->Stats()) Subscribe();
}

void KnockbackRagdoll::OnDisable() {
    Unsubscribe();
}

void KnockbackRagdoll::Subscribe() {
    EnemyBehaviour* e = _entity.get();
    // A second handler would start a second coroutine and double the push.
    if (!e || !e->Stats() || _subscribedTo) return;
    _subscription = e->Stats()->OnDied.Subscribe([this] { ProcessDeath(); }, this);
    _subscribedTo = e->Stats();
}

void KnockbackRagdoll::Unsubscribe() {
    if (auto* stats = static_cast<EntityStats*>(_subscribedTo.get()))
        stats->OnDied.Unsubscribe(_subscription);
    _subscribedTo.reset();
}

void KnockbackRagdoll::ProcessDeath() {
    if (gameObject().activeInHierarchy()) StartCoroutine(ProcessingDeath());
}

engine::Routine KnockbackRagdoll::ProcessingDeath() {
    if (RagdollController* ragdoll = _ragdollController.get()) {
        ragdoll->EnablePuppet();
        ragdoll->Kill();
    }
    co_await engine::NextFrame();
    // Read only after the wait, because the enemy may have been destroyed during that frame.
    EnemyBehaviour* entity = _entity.get();
    if (!entity) co_return;
    const engine::Vector3 position = entity->transform().position();
    EntityBehaviour* attacker = entity->LastAttackInfo().Attacker();
    // With no attacker the facing stands in, so the body is thrown backwards.
    engine::Vector3 d =
        attacker ? attacker->transform().position() - position : entity->transform().forward();
    // One unit from the enemy towards the attacker, then shifted by _offset. For an attacker along
    // +x and no offset the push goes along -x; an offset of (0, -1, 0) tilts it 45 degrees
    // upwards.
    engine::Vector3 origin = position + engine::Mathf::Normalized(d) + _offset;
    float strength = 1;
    if (attacker)
        if (auto* shooting = attacker->gameObject().GetComponent<ShootingBehaviour>())
            if (WeaponObject* w = shooting->Weapon(); w && w->Data())
                strength = w->Data()->KnockbakStrength();
    // One direction for every part: the body leaves as one piece.
    engine::Vector3 away = engine::Mathf::Normalized(position - origin);
    // Multiplying by mass cancels it out of the impulse: at strength 1.5 a part of mass 2 gets 9
    // and leaves at 4.5 units per second, as does a part of any other mass.
    for (auto& ref : _bodiesToKnockback)
        if (engine::Rigidbody* rb = ref.get())
            rb->AddForce(away * _forceStrength * strength * rb->mass, engine::ForceMode::Impulse);
}

}  // namespace game
