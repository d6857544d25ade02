#pragma once
// The child: crawls straight ahead, low and slow, and after _crawlingTime turns into an adult
// cannibal from the pool, dying itself so that the change counts like a kill. It never looks
// for targets, never attacks and shrugs off recoil.
#include "core/IPooledObject.h"
#include "core/MyTimer.h"
#include "enemies/EnemyBehaviour.h"

namespace game {

class ChildCannibalBehaviour : public EnemyBehaviour, public IPooledObject {
    HB_REFLECT(ChildCannibalBehaviour, EnemyBehaviour)
public:
    // The adults' pool grows by one per child while it holds at most AdultPoolLimit copies.
    static constexpr int AdultPoolLimit = 9;
    static constexpr int EffectPoolSize = 3;

    void OnObjectSpawn() override;
    void SpawnAdultCannibal();
    void TakeRecoil(const engine::Vector3& direction) override;

    const MyTimer& CrawlingTimer() const { return _crawlingTimer; }

protected:
    void Start() override;
    void Update() override;

    float _crawlingTime = 5;                                   // seconds until it is an adult
    float _crawlingSpeed = 1.5f;                               // units per second
    engine::Ref<engine::GameObject> _transformationParticles;  // may be absent
    engine::Ref<engine::GameObject> _adultPrefab;              // its name is the pool tag
    MyTimer _crawlingTimer;
};

}  // namespace game
