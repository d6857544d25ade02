/*
 * Listens for the deaths of the listed enemies and, when a chance roll succeeds, activates the
 * first remaining pickup where the enemy died. The pickup list works as a queue that shrinks with
 * each drop.
 */
#include "combat/WeaponBonusHandler.h"

#include "combat/WeaponBonus.h"
#include "entities/EntityStats.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Random.h"

namespace game {

HB_REGISTER(WeaponBonusHandler)

void WeaponBonusHandler::Reflect(engine::Reflector<WeaponBonusHandler>& r) {
    r.Field(HB_FIELD(_bonuses)).Field(HB_FIELD(_enemies)).Field(HB_FIELD(_chanceToDropBonus));
}

void WeaponBonusHandler::Start() {
    for (auto& e : _enemies)
        if (EntityStats* stats = e.get())
            stats->OnDiedCB.Subscribe([this](EntityStats* dying) { Drop(dying); }, this);
}

// The subscribed lambdas hold a plain pointer to this handler, so they must be removed before it
// goes away.
void WeaponBonusHandler::OnDestroy() {
    for (auto& e : _enemies)
        if (EntityStats* stats = e.get()) stats->OnDiedCB.UnsubscribeOwner(this);
}

void WeaponBonusHandler::Drop(EntityStats* dying) {
    // A pickup destroyed by the scene is no longer on offer.
    std::erase_if(_bonuses, [](const engine::Ref<WeaponBonus>& b) { return !b; });
    if (_bonuses.empty() || !dying) return;
    float roll = engine::Random::Range(0.0f, 100.0f);
    // With a chance of 30, a roll of 12 drops the pickup and a roll of 45 does not. A failed roll
    // leaves the pickup first in line for the next death.
    if (roll > _chanceToDropBonus) return;
    WeaponBonus* bonus = _bonuses.front().get();
    bonus->gameObject().SetActive(true);
    bonus->transform().SetPosition(dying->transform().position());
    _bonuses.erase(_bonuses.begin());
}

}  // namespace game
