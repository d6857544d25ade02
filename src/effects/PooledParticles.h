#pragma once
// A pooled effect that starts over each time the pool hands it out.
#include "core/IPooledObject.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class PooledParticles : public engine::Component, public IPooledObject {
    HB_REFLECT(PooledParticles, engine::Component)
public:
    void OnObjectSpawn() override;

private:
    engine::Ref<engine::ParticleSystem> _particles;
};

}  // namespace game
