#pragma once
// The tesla's glow: each listed effect follows its curve over one fire period after a shot
// and rests at the curve's end value between shots.
#include <vector>

#include "combat/TeslaWeaponObject.h"
#include "core/StopWatch.h"
#include "platform/data/Reflection.h"
#include "platform/math/AnimationCurve.h"
#include "platform/object/Component.h"

namespace game {

class TeslaFX : public engine::Component {
    HB_REFLECT(TeslaFX, engine::Component)
public:
    struct ParticlesFX {
        HB_REFLECT_STRUCT(ParticlesFX)
        engine::Ref<engine::GameObject> Particle;
        engine::AnimationCurve ScaleCurve = engine::AnimationCurve::Constant(0, 1, 1);
        float Size = 1;
    };

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<ParticlesFX> _scaleableParticles;
    engine::Ref<TeslaWeaponObject> _tesla;
    StopWatch _watch{10, true};
};

}  // namespace game
