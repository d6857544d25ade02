#pragma once
// Stops its object's particles from emitting, now or after a delay; for designer events.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Routine.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ParticleEmitStoper : public engine::Component {
    HB_REFLECT(ParticleEmitStoper, engine::Component)
public:
    float StopDeley = 0.5f;  // seconds

    void StopEmmiting();
    void StopEmmitingDeleyed();

protected:
    void Awake() override;

private:
    engine::Routine StopLater();
    engine::Ref<engine::ParticleSystem> _particles;
};

}  // namespace game
