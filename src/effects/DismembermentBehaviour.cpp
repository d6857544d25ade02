/*
 * Removes body pieces in answer to the events of one EntityStats. Ordinary damage adds up in
 * _damageDone and costs a random piece from _parts per _healthDelta; a critical hit takes all of
 * _critParts plus one random entry of _critRandomParts; death takes _deadParts. Awake must set the
 * share and the starting health before the first hit is counted.
 */
#include "effects/DismembermentBehaviour.h"

#include "entities/EntityStats.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"

namespace game {

HB_REGISTER(DismembermentBehaviour)

void DismembermentBehaviour::Reflect(engine::Reflector<DismembermentBehaviour>& r) {
    r.Field(HB_FIELD(_entity))
        .Field(HB_FIELD(_parts))
        .Field(HB_FIELD(_deadParts))
        .Field(HB_FIELD(_critParts))
        .Field(HB_FIELD(_critRandomParts));
}

void DismembermentBehaviour::Awake() {
    EntityStats* stats = _entity.get();
    if (!stats) return;
    stats->OnCritDamageTaken.Subscribe([this] { OnCrit(); }, this);
    stats->OnCritDamageTaken.Subscribe([this] { OnRandomCrit(); }, this);
    stats->OnDamageTaken.Subscribe([this] { OnDamage(); }, this);
    stats->OnDied.Subscribe([this] { OnDeath(); }, this);
    // No pieces: no share is ever reached. A share of nothing (no health) would lose every
    // piece on the first hit; it is treated as no piece being lost by damage at all.
    _healthDelta = !_parts.empty() && stats->MaxHealth() > 0
                       ? stats->MaxHealth() * PartsShare / static_cast<float>(_parts.size())
                       : engine::Mathf::Infinity;
    _lastHealth = stats->MaxHealth();
}

void DismembermentBehaviour::OnDestroy() {
    if (EntityStats* stats = _entity.get()) {
        // One call covers both critical-hit handlers, since they share this owner.
        stats->OnCritDamageTaken.UnsubscribeOwner(this);
        stats->OnDamageTaken.UnsubscribeOwner(this);
        stats->OnDied.UnsubscribeOwner(this);
    }
}

void DismembermentBehaviour::OnDamage() {
    EntityStats* stats = _entity.get();
    if (!stats) return;
    // The size of a hit is the drop in health since the last one counted.
    _damageDone += _lastHealth - stats->CurrentHealth();
    _lastHealth = stats->CurrentHealth();
    // One heavy hit can cost several pieces: with a share of 20 and 50 damage gathered, two are
    // lost and 10 carries over. An infinite share never enters the loop.
    while (_healthDelta <= _damageDone) {
        _damageDone -= _healthDelta;
        // Once the pieces run out, the loop still uses up the gathered damage and ends.
        if (_parts.empty()) continue;
        engine::Random::EffectScope effect;
        int i = engine::Random::Range(0, static_cast<int>(_parts.size()));
        _parts[static_cast<std::size_t>(i)].DestroyBodyPart();
        _parts.erase(_parts.begin() + i);
    }
}

void DismembermentBehaviour::OnCrit() {
    for (const BodyPiece& p : _critParts) p.DestroyBodyPart();
}

void DismembermentBehaviour::OnRandomCrit() {
    if (_critRandomParts.empty()) return;
    engine::Random::EffectScope effect;
    int i = engine::Random::Range(0, static_cast<int>(_critRandomParts.size()));
    _critRandomParts[static_cast<std::size_t>(i)].DestroyBodyPart();
    // Erased so that no later critical hit picks it again; when the list is empty, this handler
    // does nothing.
    _critRandomParts.erase(_critRandomParts.begin() + i);
}

void DismembermentBehaviour::OnDeath() {
    for (const BodyPiece& p : _deadParts) p.DestroyBodyPart();
}

}  // namespace game
