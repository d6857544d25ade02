#pragma once
// Holds a group of enemies out of the fight until an entity dies: off the entity layers, so
// that nobody finds or targets them, and unable to look for targets or hit back. The census
// still counts them.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"

namespace game {

class EnemyBehaviour;
class EntityStats;

class EntityCombatBlocker : public engine::Component {
    HB_REFLECT(EntityCombatBlocker, engine::Component)
public:
    bool Released() const { return _released; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Release();

    std::vector<engine::Ref<EnemyBehaviour>> _enemiesToBlock;
    engine::Ref<EntityStats> _target;
    engine::Event<>::Id _diedSubscription = 0;
    bool _released = false;
};

}  // namespace game
