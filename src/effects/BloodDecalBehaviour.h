#pragma once
// A pooled blood decal: a random size each time it is laid, and its splash played.
#include "core/IPooledObject.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BloodDecalBehaviour : public engine::Component, public IPooledObject {
    HB_REFLECT(BloodDecalBehaviour, engine::Component)
public:
    void OnObjectSpawn() override;

private:
    engine::Ref<engine::ParticleSystem> _particles;
};

}  // namespace game
