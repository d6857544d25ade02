#pragma once
// Lets enemies out in rings while the player is in the trigger's box: the next group only
// once every member of the last one is dead and _spawnDeley more seconds have passed, until
// the source entity dies. With the handicap on, each ally the player has lost takes a fifth
// off the group. The enemies come from a pool of their own and are not counted by the census.
#include <string>

#include "core/MyTimer.h"
#include "level/SpawnedMobs.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {
class BoxCollider;
}

namespace game {

class EntityStats;
class PlayerAimBehaviour;
class PlayerBehaviour;

class GroupMobSpawnerTrigger : public engine::Component {
    HB_REFLECT(GroupMobSpawnerTrigger, engine::Component)
public:
    // Group spawners never share a pool with single spawners: theirs is this prefix and the
    // template's name.
    static constexpr const char* PoolPrefix = "Groped";
    static constexpr int MaxPoolGrowth = 5;
    static constexpr float HandicapPerDeadAlly = 0.2f;

    bool PlayerInRange() const;
    bool EntityIsDead() const;
    // round((1 - 0.2 * dead allies) * group size), halves to even.
    int HandicapCount() const;
    int AviableMobsCount() const { return _aviableMobsCount; }
    std::string PoolTag() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    int GroupCount() const;
    void SpawnGroup();

    engine::Ref<EntityStats> _entityStats;
    engine::Ref<engine::GameObject> _mobToSpawn;
    engine::Ref<engine::GameObject> _spawnPoint;  // centre of the ring
    int _groupSize = 3;
    float _spawnRadius = 0.75f;  // units
    float _spawnDeley = 4;       // seconds before each group
    bool _enableHandicap = false;
    engine::Ref<PlayerBehaviour> _player;
    engine::Ref<PlayerAimBehaviour> _playerAim;
    engine::BoxCollider* _collider = nullptr;
    MyTimer _spawnTimer;
    int _aviableMobsCount = 0;
    SpawnedMobs _spawned;
};

}  // namespace game
