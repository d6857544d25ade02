/*
 * Keeps a ring of ready-made copies for each tag and hands them out in turn. Pools come from the
 * designer's list in Start or from other components through AddPool, and both end in Register,
 * which fills the queue. Spawning takes the front copy, places and activates it, then puts it at
 * the back. Nothing is returned by the user, so a copy still in use is recycled once its turn
 * comes round.
 */
#include "core/ObjectPooler.h"

#include "core/IPooledObject.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/graphics/VisualEffects.h"
#include "platform/object/Instantiate.h"
#include "platform/object/Scene.h"
#include "platform/services/Log.h"

namespace game {

HB_REGISTER_STRUCT(Pool)
HB_REGISTER(ObjectPooler)

void Pool::Reflect(engine::Reflector<Pool>& r) {
    r.Field(HB_FIELD(Tag)).Field(HB_FIELD(Prefab)).Field(HB_FIELD(Size));
}

void ObjectPooler::Reflect(engine::Reflector<ObjectPooler>& r) {
    r.Field(HB_FIELD(Pools));
}

void ObjectPooler::DescribePools(PoolNeeds& needs) const {
    for (const Pool& p : Pools) {
        needs.provided.push_back(p.Tag);
        needs.templates.push_back(p.Prefab.get());
    }
}

// The pooler that wakes last becomes the shared instance, which is why OnDestroy clears it only
// when it is still this one.
void ObjectPooler::Awake() {
    Instance = this;
}

void ObjectPooler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ObjectPooler::Start() {
    // Pools appended while this walk runs are registered by AddPool itself.
    std::vector<Pool> designed = Pools;
    // Walks a copy because AddPool appends to Pools, which could invalidate the iterators of a
    // loop over the list itself.
    for (const Pool& pool : designed) {
        if (ContainsTag(pool.Tag)) continue;  // a component registered it first
        Register(pool);
    }
}

// The tag gets its queue even when the prefab is null or the size is 0, so ContainsTag is true
// afterwards and a later AddPool for it is ignored.
void ObjectPooler::Register(const Pool& pool) {
    auto& queue = _queueDictionary[pool.Tag];
    _poolDictionary[pool.Tag] = pool;
    CreateCopies(queue, pool.Prefab.get(), pool.Size);
}

void ObjectPooler::CreateCopies(std::deque<engine::Ref<engine::GameObject>>& queue,
                                engine::GameObject* prefab, int count) {
    if (!prefab) {
        if (count > 0) engine::Log::Error("Pool object is null!");
        return;
    }
    engine::Scene& scene = gameObject().scene();
    for (int i = 0; i < count; ++i) {
        // Built inactive, so the copy's hooks first run when it is handed out.
        engine::CloneMap map;
        engine::GameObject* copy;
        {
            engine::Scene::BuildScope build(scene);
            copy = engine::CloneHierarchy(*prefab, scene, &transform(), map);
            engine::RemapReferences(map);
            copy->SetActive(false);
        }
        queue.emplace_back(copy);
    }
}

void ObjectPooler::AddPool(const std::string& tag, engine::GameObject* prefab, int size) {
    if (ContainsTag(tag)) {
        engine::Log::Debug("Object has already exist!");
        return;
    }
    Pool pool{tag, prefab, size};
    Pools.push_back(pool);
    Register(pool);
}

void ObjectPooler::AddPool(const Pool& pool) {
    AddPool(pool.Tag, pool.Prefab.get(), pool.Size);
}

// Grows an existing pool where AddPool would refuse: a pool of 5 forced by 3 reports 8. The new
// copies join the back of the same ring, and the entry in Pools keeps its original size.
void ObjectPooler::AddPoolForced(const std::string& tag, engine::GameObject* prefab, int size) {
    auto it = _queueDictionary.find(tag);
    if (it == _queueDictionary.end()) {
        AddPool(tag, prefab, size);
        return;
    }
    CreateCopies(it->second, prefab, size);
    _poolDictionary[tag].Size += size;
}

// Returns null while effects are switched off, so callers must expect no object even for a filled
// pool.
engine::GameObject* ObjectPooler::SpawnEffectFromPool(const std::string& tag,
                                                      const engine::Vector3& position,
                                                      const engine::Quaternion& rotation) {
    if (!engine::VisualEffects::Enabled()) return nullptr;
    return SpawnObjectFromPool(tag, position, rotation);
}

engine::GameObject* ObjectPooler::SpawnObjectFromPool(const std::string& tag,
                                                      const engine::Vector3& position,
                                                      const engine::Quaternion& rotation) {
    auto it = _queueDictionary.find(tag);
    if (it == _queueDictionary.end() || it->second.empty()) {
        // A pool registered with no copies has nothing to hand out either.
        engine::Log::Debug("Pool object is null!");
        return nullptr;
    }
    auto& queue = it->second;
    // Copies destroyed by someone else leave the ring instead of coming back as none.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    if (queue.empty()) {
        engine::Log::Debug("Pool object is null!");
        return nullptr;
    }
    engine::GameObject* obj = queue.front().get();
    // Out of the queue until the end of the call, so a hook that spawns the same tag while this
    // copy activates cannot receive the same copy.
    queue.pop_front();
    // A recycled copy may still be active; switching it off first makes the activation below a
    // real change. The move happens in between, so the copy is already in place when it comes on.
    obj->SetActive(false);
    obj->transform().SetPositionAndRotation(position, rotation);
    obj->SetActive(true);
    // Runs after placement and activation, so the reset can rely on the new position.
    if (auto* pooled = obj->GetComponent<IPooledObject>()) pooled->OnObjectSpawn();
    queue.emplace_back(obj);
    return obj;
}

// The registered size, including copies already handed out, not the number of free ones; 0 for an
// unknown tag.
int ObjectPooler::GetPooledObjectsCount(const std::string& tag) const {
    auto it = _poolDictionary.find(tag);
    return it == _poolDictionary.end() ? 0 : it->second.Size;
}

bool ObjectPooler::ContainsTag(const std::string& tag) const {
    return _queueDictionary.find(tag) != _queueDictionary.end();
}

}  // namespace game
