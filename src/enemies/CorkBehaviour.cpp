/*
 * Repeats a swing on a timer and hurts whoever stands in the cone when the swing ends. Update
 * advances the timer while the level has started and the cork lives; each time it runs out, it
 * starts ApplyDamage, a routine that shows the particles halfway through the animation and deals
 * the damage at its end. A debug provider, registered at program start, draws the cone from the
 * public getters.
 */
#include "enemies/CorkBehaviour.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

#include "core/GameConstants.h"
#include "core/LevelStatus.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/debug/DebugDraw.h"
#include "platform/math/Mathf.h"
#include "platform/object/World.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(CorkBehaviour)

void CorkBehaviour::Reflect(engine::Reflector<CorkBehaviour>& r) {
    r.Field(HB_FIELD(OnDiedEvent))
        .Field(HB_FIELD(_attackRate))
        .Field(HB_FIELD(_attackAnimationLength))
        .Field(HB_FIELD(_attackRange))
        .Field(HB_FIELD(_attackRadius))
        .Field(HB_FIELD(_damage))
        .Field(HB_FIELD(_hitParticles));
}

void CorkBehaviour::Awake() {
    EnemyBehaviour::Awake();
    _findTargetWatch = StopWatch(0, true);
    _attackTimer = MyTimer(_attackRate);
}

void CorkBehaviour::Update() {
    EnemyBehaviour::Update();
    if (!LevelStatus::Started() || (_stats && _stats->IsDead())) return;
    const float dt = engine::Time::deltaTime();
    _findTargetWatch.Tick(dt);
    _attackTimer.Tick(dt);
    if (!_attackTimer.Finished()) return;
    _attackTimer.Reset();
    if (_animator) _animator->SetTrigger(ShootTriggerParam());
    StartCoroutine(ApplyDamage());
}

engine::Routine CorkBehaviour::ApplyDamage() {
    // With the default length of 0.32 s the particles start 0.16 s after the trigger and the
    // damage lands at 0.32 s.
    co_await engine::WaitSeconds(_attackAnimationLength * 0.5f);
    PlayHitParticles();
    co_await engine::WaitSeconds(_attackAnimationLength * 0.5f);
    // Read after both waits, so the cone is where the cork points when the blow lands: whoever
    // leaves it during the swing escapes, whoever enters it is hit.
    const engine::Vector3 origin = transform().position();
    const engine::Vector3 forward = transform().forward();
    for (EntityBehaviour* e :
         GetEnemiesAround(origin, _attackRadius + RadiusAllowance, GameConstants::AllyMask())) {
        engine::Vector3 to = e->transform().position() - origin;
        // Someone standing on the cork's own spot has no direction; the swing still finds them.
        float angle =
            glm::length(to) > 1e-5f ? engine::Mathf::Angle(forward, glm::normalize(to)) : 0;
        // Half the opening counts to either side: with 90 degrees, a body 40 degrees off forward
        // is hit and one at 50 is not.
        if (angle <= _attackRange * 0.5f) e->TakeDamage(AttackInfo(_damage, this, false));
    }
}

void CorkBehaviour::PlayHitParticles() {
    if (engine::GameObject* fx = _hitParticles.get()) {
        fx->SetActive(false);
        fx->SetActive(true);
    }
}

void CorkBehaviour::ProcessDeath() {
    EnemyBehaviour::ProcessDeath();
    OnDiedEvent.Invoke();
}

namespace {

// The strike cone of every living cork, on the ground, for the debug view.
void DrawStrikeCones() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    const engine::Color colour(1.0f, 0.6f, 0.1f, 1);
    const engine::Vector3 lift(0, 0.05f, 0);
    for (CorkBehaviour* c : world->scene().FindObjectsOfType<CorkBehaviour>()) {
        if (c->Stats() && c->Stats()->IsDead()) continue;
        const engine::Vector3 o = c->transform().position() + lift;
        const engine::Vector3 f = c->transform().forward();
        const float half = glm::radians(c->AttackRange() * 0.5f);
        const float r = c->AttackRadius();
        // A turn of 90 degrees takes forward (0, 0, 1) to (1, 0, 0); the y added is 0, so the
        // outline stays level.
        auto edge = [&](float a) {
            // Turned about the vertical axis from the forward direction.
            float s = std::sin(a), k = std::cos(a);
            return o + r * engine::Vector3(f.x * k + f.z * s, 0, -f.x * s + f.z * k);
        };
        constexpr int Steps = 12;
        engine::Vector3 last = edge(-half);
        engine::DebugDraw::Line(o, last, colour);
        for (int i = 1; i <= Steps; ++i) {
            engine::Vector3 p = edge(-half + 2 * half * static_cast<float>(i) / Steps);
            engine::DebugDraw::Line(last, p, colour);
            last = p;
        }
        engine::DebugDraw::Line(o, last, colour);
    }
}

// The initialiser runs for its side effect; the value itself is not read.
[[maybe_unused]] const bool Registered = [] {
    engine::DebugDraw::AddProvider(DrawStrikeCones);
    return true;
}();

}  // namespace

}  // namespace game
