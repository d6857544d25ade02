#include "effects/BodyPiece.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/graphics/VisualEffects.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

HB_REGISTER_STRUCT(BodyPiece)

void BodyPiece::Reflect(engine::Reflector<BodyPiece>& r) {
    r.Field(HB_FIELD(BodyPartToDisable))
        .Field(HB_FIELD(BodyPartToEnable))
        .Field(HB_FIELD(Particles));
}

void BodyPiece::DestroyBodyPart() const {
    if (engine::GameObject* off = BodyPartToDisable.get()) off->SetActive(false);
    // Without effects the part is lost all the same; only the severed piece and the blood
    // are left out.
    if (!engine::VisualEffects::Enabled()) return;
    if (engine::GameObject* on = BodyPartToEnable.get()) on->SetActive(true);
    for (const auto& p : Particles)
        if (p) p->Restart(true);
}

}  // namespace game
