#pragma once
// A breakable crate made of rigid-body pieces: bursts them apart, then removes itself.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Routine.h"

namespace engine {
class Rigidbody;
}

namespace game {

class CrateExplosion : public engine::Component {
    HB_REFLECT(CrateExplosion, engine::Component)
public:
    void Explode();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Burst();

    float _force = 30;
    float _radius = 2;  // world units
    float _torqueForce = 30;
    float _disableTime = 3;  // seconds until the crate is gone
    bool _explodeOnStart = false;
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
};

}  // namespace game
