#pragma once
// The player's damage overlay in two steps, driven through two animators: a light one after
// the first lost point, a heavy one below that; heals step it back. It falls silent when the
// player dies or the level ends.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class Animator;
}

namespace game {

class EntityStats;
class LevelManager;

class HealthVizualizer : public engine::Component {
    HB_REFLECT(HealthVizualizer, engine::Component)
public:
    engine::Animator* CurrentAnimator() const { return _currentAnimator.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void HandleHit();
    void HandleHeal();
    void HandleEnd();

    engine::Ref<engine::Animator> _step1;
    engine::Ref<engine::Animator> _step2;
    engine::Ref<EntityStats> _player;
    engine::Ref<engine::Animator> _currentAnimator;
    engine::Ref<LevelManager> _level;
    bool _ended = false;
};

}  // namespace game
