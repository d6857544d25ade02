/*
 * Moves a bolt to its target point and, on arrival, parents it to whatever it struck. Initialize
 * swaps the death subscription to the newly struck entity before the base initialisation runs;
 * HandleParticleEnd later attaches the bolt, starts the delayed blood and raises OnHitEntity.
 * _targetStats holds the one entity listened to, and it is released on that entity's death, on the
 * next Initialize and on destruction.
 */
#include "effects/ArrowProjectile.h"

#include <glm/geometric.hpp>

#include "core/ObjectPooler.h"
#include "core/TransformExtensions.h"
#include "entities/EntityBehaviour.h"
#include "entities/EntityStats.h"
#include "entities/ITakeDamage.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterController.h"

namespace game {

HB_REGISTER(ArrowProjectile)

void ArrowProjectile::Reflect(engine::Reflector<ArrowProjectile>& r) {
    r.Field(HB_FIELD(OnHitEntity)).Field(HB_FIELD(OnEnemyDead));
}

void ArrowProjectile::DropTarget() {
    if (EntityStats* s = _targetStats.get()) s->OnDied.UnsubscribeOwner(this);
    _targetStats.reset();
}

void ArrowProjectile::OnDestroy() {
    DropTarget();
}

void ArrowProjectile::DescribePools(PoolNeeds& needs) const {
    needs.asked.push_back({"BloodFX", ""});
}

void ArrowProjectile::Initialize(const game::ShootResult& result) {
    // A bolt initialised again may still listen to its previous victim, whose death would then
    // raise OnEnemyDead for the wrong shot.
    DropTarget();
    if (ITakeDamage* struck = result.HittedObject()) {
        _targetStats = struck->DamageableObject().GetComponent<EntityStats>();
        if (EntityStats* s = _targetStats.get())
            s->OnDied.Subscribe([this] { OnTargetDied(); }, this);
    }
    ProjectileBehaviour::Initialize(result);
}

void ArrowProjectile::Move() {
    MoveTowards(TargetPoint());
    TransformExtensions::LookInDirection(transform(), Result.Direction, 500);
}

void ArrowProjectile::HandleParticleEnd() {
    ITakeDamage* struck = Result.HittedObject();
    // With nothing damageable struck the bolt is left without a parent, and neither blood nor
    // OnHitEntity follows.
    if (!struck) {
        transform().SetParent(nullptr, true);
        return;
    }
    engine::GameObject& body = struck->DamageableObject();
    transform().SetParent(&body.transform(), true);
    auto* e = body.GetComponent<EntityBehaviour>();
    if (!e) return;
    transform().SetParent(&e->transform(), true);
    float radius = e->Controller() ? e->Controller()->radius : 0;
    engine::Vector3 at = e->transform().position();
    transform().SetPosition(at + radius * (Result.EndPoint - at) * 0.9f);
    // The blood needs an active bolt to run its routine; OnHitEntity is raised either way.
    if (gameObject().activeInHierarchy()) StartCoroutine(BloodDelayed(&e->gameObject()));
    OnHitEntity.Invoke();
}

engine::Routine ArrowProjectile::BloodDelayed(engine::Ref<engine::GameObject> target) {
    co_await engine::WaitSeconds(0.5f);
    // The body can be destroyed during the wait, so the reference is resolved only now.
    engine::GameObject* t = target.get();
    if (!t) co_return;
    if (ObjectPooler* pool = ObjectPooler::Instance)
        if (engine::GameObject* blood =
                pool->SpawnEffectFromPool("BloodFX", t->transform().position(),
                                          engine::Mathf::LookRotation(t->transform().forward())))
            blood->transform().SetParent(nullptr, true);
}

void ArrowProjectile::OnTargetDied() {
    // Released before the event, so a listener that initialises this bolt again keeps the new
    // subscription.
    DropTarget();
    OnEnemyDead.Invoke();
}

engine::Transform* ArrowProjectile::GetClosestBone(engine::Transform& parent,
                                                   const engine::Vector3& position) {
    engine::Transform* best = nullptr;
    float bestDistance = 999;
    // A child with children of its own is represented by the nearest leaf below it, so inner nodes
    // are never candidates. The comparison is strict: of two leaves both 2 units away, the first
    // found wins.
    for (engine::Transform* child : parent.children()) {
        engine::Transform* candidate =
            child->childCount() > 0 ? GetClosestBone(*child, position) : child;
        if (!candidate) continue;
        float d = glm::length(candidate->position() - position);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

}  // namespace game
