/*
 * Moves a lightning bolt along the tesla's chain of targets and spawns a pooled shock at each.
 * Initialize copies the chain from the weapon found in Awake, Move steers towards _targetPoint and
 * advances it, and PlayShock places its effect by that same _targetPoint. Once _targetPoint is
 * empty the bolt heads for Result.EndPoint, and a shock played then appears there.
 */
#include "effects/TeslaProjectile.h"

#include "combat/TeslaWeaponObject.h"
#include "core/ObjectPooler.h"
#include "core/Vector3Extension.h"
#include "entities/EntityBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/World.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(TeslaProjectile)

void TeslaProjectile::Reflect(engine::Reflector<TeslaProjectile>& r) {
    r.Field(HB_FIELD(_shockFX));
}

void TeslaProjectile::DescribePools(PoolNeeds& needs) const {
    ProjectileBehaviour::DescribePools(needs);
    if (_shockFX) {
        needs.provided.push_back(_shockFX->name());
        needs.templates.push_back(_shockFX.get());
    }
}

void TeslaProjectile::Awake() {
    _tesla = engine::FindObjectOfType<TeslaWeaponObject>(true);
    // The pool is shared by tag, so a bolt that finds it already there adds nothing.
    if (ObjectPooler* pool = ObjectPooler::Instance;
        pool && _shockFX && !pool->ContainsTag(_shockFX->name()))
        pool->AddPool(_shockFX->name(), _shockFX.get(), ShockPoolSize);
    OnEnd.AddListener([this] { PlayShock(); }, this);
}

void TeslaProjectile::Initialize(const game::ShootResult& result) {
    ProjectileBehaviour::Initialize(result);
    _targetPoint.reset();
    // A copy, because Move erases targets as they are reached and the weapon's own list must stay
    // whole.
    _targets = _tesla ? _tesla->ChainTargets : std::vector<engine::Ref<EntityBehaviour>>{};
    std::erase_if(_targets, [](const auto& t) { return !t; });
    // With fewer than two live targets there is nothing to hop between, and the bolt flies to the
    // end point of the shot result.
    if (_targets.size() >= 2) {
        Result.EndPoint = _targets.back()->transform().position();
        _targetPoint = _targets.front();
    }
}

void TeslaProjectile::Move() {
    EntityBehaviour* target = _targetPoint.get();
    engine::Vector3 dest = target ? target->transform().position() : Result.EndPoint;
    engine::Vector3 flat =
        Vector3Extension::ExcludeY(dest) - Vector3Extension::ExcludeY(transform().position());
    // Measured on the ground plane, so a target's height cannot keep the bolt from arriving.
    if (target && glm::length(flat) < ArrivalDistance) {
        // The shock comes before the advance, since PlayShock reads _targetPoint. For a chain A,
        // B, C, reaching A leaves B and C, reaching B leaves C, and reaching C empties
        // _targetPoint.
        PlayShock();
        if (_targets.size() > 1) {
            std::erase(_targets, _targetPoint);
            _targetPoint = _targets.front();
        } else {
            _targetPoint.reset();
        }
    }
    engine::Vector3 at = transform().position();
    // Covers a share of the remaining way: a MoveSpeed of 10 over 0.02 s moves a fifth of it. The
    // clamp stops a long frame from overshooting.
    transform().SetPosition(at + (dest - at) *
                                     engine::Mathf::Clamp01(MoveSpeed * engine::Time::deltaTime()));
}

void TeslaProjectile::HandleParticleEnd() {
    // The last hop and the end fall in one frame when the last target has not moved since the
    // launch: it still gets its own shock before the closing one.
    if (_targetPoint) {
        PlayShock();
        _targetPoint.reset();
    }
}

void TeslaProjectile::PlayShock() {
    ObjectPooler* pool = ObjectPooler::Instance;
    if (!pool || !_shockFX) return;
    EntityBehaviour* target = _targetPoint.get();
    engine::GameObject* shock = pool->SpawnEffectFromPool(
        _shockFX->name(), target ? target->transform().position() : Result.EndPoint,
        engine::IdentityRotation());
    // Parented to the target, the shock moves with it; without a target it is left free in the
    // world.
    if (shock) shock->transform().SetParent(target ? &target->transform() : nullptr, true);
}

}  // namespace game
