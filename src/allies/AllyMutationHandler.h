#pragma once
// Swaps the designer's objects when the watched stats are taken over by a head crab: the
// monster's look comes on, the human's goes off.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"

namespace game {

class EntityStats;

class AllyMutationHandler : public engine::Component {
    HB_REFLECT(AllyMutationHandler, engine::Component)
public:
    void HandleTransformation();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<EntityStats> _stats;
    std::vector<engine::Ref<engine::GameObject>> _objectsToEnable;
    std::vector<engine::Ref<engine::GameObject>> _objectsToDisable;
    engine::Event<>::Id _subscription = 0;
};

}  // namespace game
