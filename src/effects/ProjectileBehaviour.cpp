/*
 * Moves a projectile along an already decided shot. Initialize stores the result, jumps to its
 * start and raises OnStart; LateUpdate then approaches the end point each frame and, once near
 * enough, spawns blood if due, raises OnEnd and may deactivate the object. Arrival sets _finished
 * and only Initialize clears it, so a reused object must be initialised again to fly.
 */
#include "effects/ProjectileBehaviour.h"

#include "core/ObjectPooler.h"
#include "core/TransformExtensions.h"
#include "core/Vector3Extension.h"
#include "entities/ITakeDamage.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(ProjectileBehaviour)

void ProjectileBehaviour::Reflect(engine::Reflector<ProjectileBehaviour>& r) {
    r.Field(HB_FIELD(OnStart))
        .Field(HB_FIELD(OnEnd))
        .Field(HB_FIELD(MoveSpeed))
        .Field(HB_FIELD(PlayHitFX))
        .Field(HB_FIELD(DisableOnEnd))
        .Field(HB_FIELD(InterpolatedMovement));
}

void ProjectileBehaviour::DescribePools(PoolNeeds& needs) const {
    if (PlayHitFX) needs.asked.push_back({"BloodFX", "PlayHitFX"});
}

void ProjectileBehaviour::Initialize(const game::ShootResult& result) {
    Result = result;
    transform().SetPosition(result.StartPoint);
    _finished = false;
    // Raised last, so listeners already see the new Result and position.
    OnStart.Invoke();
}

void ProjectileBehaviour::MoveTowards(const engine::Vector3& point) {
    engine::Vector3 at = transform().position();
    float dt = engine::Time::deltaTime();
    // With speed 10 and a 0.02 s frame this covers 0.2 of the remaining way, 10 units shrinking to
    // 8, then 6.4; the clamp prevents overshoot on long frames. The other mode moves a fixed 0.2
    // units.
    if (InterpolatedMovement)
        transform().SetPosition(at + (point - at) * engine::Mathf::Clamp01(MoveSpeed * dt));
    else
        transform().SetPosition(engine::Mathf::MoveTowards(at, point, MoveSpeed * dt));
}

void ProjectileBehaviour::Move() {
    MoveTowards(Result.EndPoint);
    TransformExtensions::LookInDirection(transform(), Result.Direction, 500);
}

void ProjectileBehaviour::LateUpdate() {
    if (_finished) return;
    Move();
    // Move is virtual, and an override may have ended the flight.
    if (_finished) return;
    engine::Vector3 flat = Vector3Extension::ExcludeY(transform().position()) -
                           Vector3Extension::ExcludeY(TargetPoint());
    if (glm::length(flat) >= ArrivalDistance) return;
    ITakeDamage* struck = Result.HittedObject();
    if (PlayHitFX && struck && struck->TypeOfEntity() != EntityType::Destroyable)
        if (ObjectPooler* pool = ObjectPooler::Instance)
            // A missing pool costs only the effect; the projectile still arrives.
            if (engine::GameObject* blood = pool->SpawnEffectFromPool(
                    "BloodFX", transform().position(), engine::IdentityRotation()))
                PlayHitParticles(*blood);
    _finished = true;
    HandleParticleEnd();
    OnEnd.Invoke();
    // Comes after OnEnd, so its listeners run before the object is switched off.
    if (DisableOnEnd) gameObject().SetActive(false);
}

void ProjectileBehaviour::PlayHitParticles(engine::GameObject& effect) const {
    effect.transform().SetPosition(Result.EndPoint);
    // A zero direction gives no facing, so the effect keeps the rotation it was spawned with.
    if (glm::length(Result.Direction) > 0)
        effect.transform().SetRotation(engine::Mathf::LookRotation(-Result.Direction));
    effect.transform().SetParent(nullptr, true);
}

}  // namespace game
