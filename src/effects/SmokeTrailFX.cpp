/*
 * Attaches a reusable trail to a projectile when its flight starts and lets go of it when the
 * flight ends. Start hooks the projectile's two events and OnDestroy removes them.
 */
#include "effects/SmokeTrailFX.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

HB_REGISTER(SmokeTrailFX)

void SmokeTrailFX::Reflect(engine::Reflector<SmokeTrailFX>& r) {
    r.Field(HB_FIELD(_projectile));
}

void SmokeTrailFX::Start() {
    _particles = gameObject().GetComponent<engine::ParticleSystem>();
    if (ProjectileBehaviour* p = _projectile.get()) {
        p->OnStart.AddListener([this] { OnProjectileStart(); }, this);
        p->OnEnd.AddListener([this] { OnProjectileEnd(); }, this);
    }
}

void SmokeTrailFX::OnDestroy() {
    if (ProjectileBehaviour* p = _projectile.get()) {
        p->OnStart.RemoveListenersOf(this);
        p->OnEnd.RemoveListenersOf(this);
    }
}

void SmokeTrailFX::OnProjectileStart() {
    engine::ParticleSystem* particles = _particles.get();
    // Stopped before the jump to the projectile and restarted after it, so the trail does not emit
    // across the gap from where the last flight ended.
    if (particles) particles->Stop(true);
    if (ProjectileBehaviour* p = _projectile.get()) {
        transform().SetParent(&p->transform(), false);
        transform().SetLocalPositionAndRotation(engine::Vectors::zero, engine::IdentityRotation());
    }
    if (particles) particles->Restart(true);
}

void SmokeTrailFX::OnProjectileEnd() {
    // The world position is kept, so the trail stays where the flight ended instead of going on
    // with the projectile.
    transform().SetParent(nullptr, true);
}

}  // namespace game
