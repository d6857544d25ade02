/*
 * Keeps one death subscription per living enemy, keyed by its address, and drops it at the death
 * or in Clear. The stored id is what both paths need to unsubscribe.
 */
#include "level/SpawnedMobs.h"

#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "platform/physics/BoxCollider.h"

namespace game {

bool SpawnedMobs::Watch(EntityStats& stats, std::function<void()> onDied) {
    if (_watched.contains(&stats)) return false;
    auto id = stats.OnDiedCB.Subscribe(
        [this, onDied = std::move(onDied)](EntityStats* dead) {
            auto it = _watched.find(dead);
            if (it == _watched.end()) return;
            // The entry is removed before onDied runs, so the callback already sees the enemy as
            // unwatched and the same pooled copy can be watched again later.
            dead->OnDiedCB.Unsubscribe(it->second.second);
            _watched.erase(it);
            onDied();
        },
        this);
    _watched.emplace(&stats, std::make_pair(engine::Ref<EntityStats>(&stats), id));
    return true;
}

void SpawnedMobs::Clear() {
    for (auto& [key, entry] : _watched)
        if (EntityStats* s = entry.first.get()) s->OnDiedCB.Unsubscribe(entry.second);
    _watched.clear();
}

bool SpawnedMobs::PlayerInside(const engine::BoxCollider* box, const PlayerBehaviour* player) {
    if (!box || !player) return false;
    return box->bounds().Contains(player->transform().position());
}

}  // namespace game
