/*
 * Turns the player's health events into triggers for two overlay animators, keeping at most one of
 * them current. Awake finds the player's stats and subscribes, and Start does the same for the
 * level; hits choose a step from the health left, heals move from the heavy step to the light one
 * or to none. Death and the level's end both lead to HandleEnd, which can run more than once
 * without a different result.
 */
#include "hud/HealthVizualizer.h"

#include <cmath>

#include "entities/EntityStats.h"
#include "level/LevelManager.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace game {

HB_REGISTER(HealthVizualizer)

void HealthVizualizer::Reflect(engine::Reflector<HealthVizualizer>& r) {
    r.Field(HB_FIELD(_step1)).Field(HB_FIELD(_step2));
}

namespace {
void Trigger(const engine::Ref<engine::Animator>& a, std::string_view name) {
    if (engine::Animator* animator = a.get()) animator->SetTrigger(name);
}
}  // namespace

void HealthVizualizer::Awake() {
    for (EntityStats* s : engine::FindObjectsOfType<EntityStats>())
        if (s->Type() == EntityType::Player) {
            _player = s;
            break;
        }
    if (EntityStats* p = _player.get()) {
        p->OnDamageTaken.Subscribe([this] { HandleHit(); }, this);
        p->OnHealed.Subscribe([this] { HandleHeal(); }, this);
        p->OnDied.Subscribe([this] { HandleEnd(); }, this);
    }
}

void HealthVizualizer::Start() {
    _level = LevelManager::Instance;
    if (LevelManager* level = _level.get()) {
        level->OnLevelFinished.Subscribe([this](bool) { HandleEnd(); }, this);
        // The result may have been announced before this subscription, in which case the event
        // will not bring it.
        if (level->AnnouncedResult()) HandleEnd();
    }
}

void HealthVizualizer::OnDestroy() {
    if (EntityStats* p = _player.get()) {
        p->OnDamageTaken.UnsubscribeOwner(this);
        p->OnHealed.UnsubscribeOwner(this);
        p->OnDied.UnsubscribeOwner(this);
    }
    if (LevelManager* level = _level.get()) level->OnLevelFinished.UnsubscribeOwner(this);
}

void HealthVizualizer::HandleHit() {
    EntityStats* p = _player.get();
    if (!p || _ended) return;
    // With a maximum of 5, a hit that leaves 3.9 shows the heavy step and one that leaves 4 the
    // light step. The other step is disabled at once, so the two do not overlap.
    if (p->CurrentHealth() < p->MaxHealth() - 1) {
        Trigger(_step1, "Disable");
        Trigger(_step2, "Enter");
        _currentAnimator = _step2;
    } else if (p->CurrentHealth() < p->MaxHealth()) {
        Trigger(_step1, "Enter");
        Trigger(_step2, "Disable");
        _currentAnimator = _step1;
    }
}

void HealthVizualizer::HandleHeal() {
    EntityStats* p = _player.get();
    if (!p || _ended) return;
    engine::Animator* current = _currentAnimator.get();
    if (current) current->SetTrigger("Exit");
    // Only the heavy step hands over to the light one, and only while whole points are missing:
    // with a maximum of 5, a heal to 4.5 truncates to 4 and brings in the light step. A heal
    // during the light step just fades it out.
    if (current && current == _step2.get() &&
        std::trunc(p->CurrentHealth()) < std::trunc(p->MaxHealth())) {
        _currentAnimator = _step1;
        Trigger(_step1, "EnterSmooth");
    } else {
        _currentAnimator = nullptr;
    }
}

void HealthVizualizer::HandleEnd() {
    // Hits and heals are no longer shown; the subscriptions go with the object.
    _ended = true;
    if (EntityStats* p = _player.get()) {
        p->OnDamageTaken.UnsubscribeOwner(this);
        p->OnHealed.UnsubscribeOwner(this);
    }
    Trigger(_step2, "Disable");
    Trigger(_step1, "Disable");
}

}  // namespace game
