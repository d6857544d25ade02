#pragma once
// The level's pool: per tag, a ring of inactive copies of one template. Spawning reuses the
// oldest copy even when it is still in use, so a pool must be as large as the number of its
// objects needed at once. Copies are created up front and never given back.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/IPoolUser.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

struct Pool {
    HB_REFLECT_STRUCT(Pool)
    std::string Tag;
    engine::Ref<engine::GameObject> Prefab;
    int Size = 0;
};

class ObjectPooler : public engine::Component, public IPoolUser {
    HB_REFLECT(ObjectPooler, engine::Component)
public:
    static inline ObjectPooler* Instance = nullptr;

    // Designer pools, created on the first frame; pools added later are appended.
    std::vector<Pool> Pools;

    void AddPool(const std::string& tag, engine::GameObject* prefab, int size);
    void AddPool(const Pool& pool);
    // Grows a registered pool by size copies at the back of its ring, or registers it.
    void AddPoolForced(const std::string& tag, engine::GameObject* prefab, int size);
    // The oldest copy, deactivated, placed, activated and reset; none for an unknown tag.
    engine::GameObject* SpawnObjectFromPool(const std::string& tag, const engine::Vector3& position,
                                            const engine::Quaternion& rotation);
    // The same for a copy that is only there to be seen (blood, sparks, decals, tracers): none
    // while the visual effects are switched off, as from an empty pool.
    engine::GameObject* SpawnEffectFromPool(const std::string& tag, const engine::Vector3& position,
                                            const engine::Quaternion& rotation);
    int GetPooledObjectsCount(const std::string& tag) const;
    bool ContainsTag(const std::string& tag) const;

    void DescribePools(PoolNeeds& needs) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CreateCopies(std::deque<engine::Ref<engine::GameObject>>& queue,
                      engine::GameObject* prefab, int count);
    void Register(const Pool& pool);

    std::map<std::string, Pool, std::less<>> _poolDictionary;
    std::map<std::string, std::deque<engine::Ref<engine::GameObject>>, std::less<>>
        _queueDictionary;
};

}  // namespace game
