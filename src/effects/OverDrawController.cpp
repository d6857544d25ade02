/*
 * Sets the _Threshold property of the listed renderers to 0 when the entity dies. Awake prepares
 * one property block per list slot, which SwitchOff fills and hands back.
 */
#include "effects/OverDrawController.h"

#include "entities/EntityStats.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/graphics/Renderer.h"

namespace game {

HB_REGISTER(OverDrawController)

void OverDrawController::Reflect(engine::Reflector<OverDrawController>& r) {
    r.Field(HB_FIELD(_renderers)).Field(HB_FIELD(_entity));
}

void OverDrawController::Awake() {
    // SwitchOff indexes both vectors with the same i, so _blocks must stay as long as _renderers.
    _blocks.assign(_renderers.size(), engine::MaterialPropertyBlock{});
    if (EntityStats* s = _entity.get()) s->OnDied.Subscribe([this] { SwitchOff(); }, this);
}

void OverDrawController::OnDestroy() {
    if (EntityStats* s = _entity.get()) s->OnDied.UnsubscribeOwner(this);
}

void OverDrawController::SwitchOff() {
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        engine::Renderer* r = _renderers[i].get();
        if (!r) continue;
        // Read first, so the renderer's other overrides survive the write.
        r->GetPropertyBlock(_blocks[i]);
        _blocks[i].SetFloat("_Threshold", 0);
        r->SetPropertyBlock(_blocks[i]);
    }
}

}  // namespace game
