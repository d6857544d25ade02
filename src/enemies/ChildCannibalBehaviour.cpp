/*
 * Runs a crawler that goes straight ahead for a set time and is then replaced by an adult from the
 * pool. Start sees to the pools, Update ticks the timer and moves the body, and SpawnAdultCannibal
 * makes the swap. Before the level starts, or once dead, it neither crawls nor changes.
 */
#include "enemies/ChildCannibalBehaviour.h"

#include "core/LevelStatus.h"
#include "core/ObjectPooler.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(ChildCannibalBehaviour)

void ChildCannibalBehaviour::Reflect(engine::Reflector<ChildCannibalBehaviour>& r) {
    r.Field(HB_FIELD(_crawlingTime))
        .Field(HB_FIELD(_crawlingSpeed))
        .Field(HB_FIELD(_transformationParticles))
        .Field(HB_FIELD(_adultPrefab));
}

void ChildCannibalBehaviour::Start() {
    _crawlingTimer = MyTimer(_crawlingTime);
    ObjectPooler* pool = ObjectPooler::Instance;
    if (!pool) return;
    // Each child adds one adult as long as the pool holds no more than AdultPoolLimit, so the pool
    // grows with the number of children but not without end.
    if (engine::GameObject* adult = _adultPrefab.get();
        adult && pool->GetPooledObjectsCount(adult->name()) <= AdultPoolLimit)
        pool->AddPoolForced(adult->name(), adult, 1);
    if (engine::GameObject* fx = _transformationParticles.get();
        fx && !pool->ContainsTag(fx->name()))
        pool->AddPool(fx->name(), fx, EffectPoolSize);
}

void ChildCannibalBehaviour::OnObjectSpawn() {
    // Start does not run again for a reused body, so the crawl time is renewed here.
    _crawlingTimer = MyTimer(_crawlingTime);
    if (_stats) _stats->ResetHealth();
}

void ChildCannibalBehaviour::Update() {
    EnemyBehaviour::Update();
    if (!LevelStatus::Started() || (_stats && _stats->IsDead())) return;
    _crawlingTimer.Tick(engine::Time::deltaTime());
    if (_crawlingTimer.Finished()) {
        SpawnAdultCannibal();
        _crawlingTimer.Reset();
        // The body has just been deactivated, so it must not move in this frame.
        return;
    }
    MoveInDirection(transform().forward(), _crawlingSpeed);
}

void ChildCannibalBehaviour::SpawnAdultCannibal() {
    const engine::Vector3 at = transform().position();
    const engine::Vector3 up(0, 1, 0);
    if (ObjectPooler* pool = ObjectPooler::Instance) {
        if (engine::GameObject* adult = _adultPrefab.get())
            pool->SpawnObjectFromPool(adult->name(), at + 0.5f * up, transform().rotation());
        if (engine::GameObject* fx = _transformationParticles.get())
            pool->SpawnEffectFromPool(fx->name(), at + 0.25f * up, transform().rotation());
    }
    // Its own death reports the change like any kill.
    TakeDamage(AttackInfo(999, this, false));
    // Hidden at once, so no corpse is left lying where the adult appears.
    gameObject().SetActive(false);
}

// Recoil is ignored, so hits do not push the crawler off its line.
void ChildCannibalBehaviour::TakeRecoil(const engine::Vector3&) {}

}  // namespace game
