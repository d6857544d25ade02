/*
 * Heals the player by their maximum health, which is enough from any lower value, then hides the
 * pickup and traces it.
 */
#include "economy/HealItem.h"

#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/services/Trace.h"

namespace game {

HB_REGISTER(HealItem)

void HealItem::Reflect(engine::Reflector<HealItem>&) {}

void HealItem::HandleInterraction() {
    // Stays 0 without a player or stats; the pickup is still hidden and traced, with a count of 0.
    float amount = 0;
    if (EntityStats* stats = _player ? _player->Stats() : nullptr) {
        amount = stats->MaxHealth();
        stats->Heal(amount);
    }
    gameObject().SetActive(false);
    engine::Trace::Write(
        "pickup",
        {{"who", gameObject().name()}, {"item", "Heal"}, {"count", static_cast<int>(amount)}});
}

}  // namespace game
