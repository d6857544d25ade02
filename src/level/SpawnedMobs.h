#pragma once
// The enemies a spawner has let out and waits on: each one's death is heard once (a pooled
// copy handed out again while still alive is not counted twice), and the spawner stops
// listening when it goes.
#include <functional>
#include <map>

#include "platform/math/Vector.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"

namespace engine {
class BoxCollider;
}

namespace game {

class EntityStats;
class PlayerBehaviour;

class SpawnedMobs {
public:
    SpawnedMobs() = default;
    SpawnedMobs(const SpawnedMobs&) = delete;
    SpawnedMobs& operator=(const SpawnedMobs&) = delete;
    ~SpawnedMobs() { Clear(); }

    // Calls onDied once when the spawned enemy dies; false (and nothing changes) when it is
    // already watched.
    bool Watch(EntityStats& stats, std::function<void()> onDied);
    void Clear();

    // Whether the player stands inside the box's world-space bounds.
    static bool PlayerInside(const engine::BoxCollider* box, const PlayerBehaviour* player);

private:
    std::map<EntityStats*, std::pair<engine::Ref<EntityStats>, engine::Event<EntityStats*>::Id>>
        _watched;
};

}  // namespace game
