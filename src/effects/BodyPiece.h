#pragma once
// One piece a body can lose: the intact part to hide, the stump or flying piece to show, and
// the blood bursts to play.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/GameObject.h"

namespace engine {
class ParticleSystem;
}

namespace game {

struct BodyPiece {
    HB_REFLECT_STRUCT(BodyPiece)
    engine::Ref<engine::GameObject> BodyPartToDisable;
    engine::Ref<engine::GameObject> BodyPartToEnable;
    std::vector<engine::Ref<engine::ParticleSystem>> Particles;

    void DestroyBodyPart() const;
};

}  // namespace game
