#pragma once
// A trail that rides a projectile from its start and stays behind to fade when it lands.
#include "effects/ProjectileBehaviour.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class SmokeTrailFX : public engine::Component {
    HB_REFLECT(SmokeTrailFX, engine::Component)
protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnProjectileStart();
    void OnProjectileEnd();

    engine::Ref<ProjectileBehaviour> _projectile;
    engine::Ref<engine::ParticleSystem> _particles;
};

}  // namespace game
