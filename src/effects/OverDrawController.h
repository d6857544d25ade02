/*
 * Ties a list of renderers to one entity's death, with a property block kept for each of them.
 */
#pragma once
// Ends an entity's see-through outline when it dies.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/graphics/MaterialPropertyBlock.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace engine {
class Renderer;
}

namespace game {

class EntityStats;

class OverDrawController : public engine::Component {
    HB_REFLECT(OverDrawController, engine::Component)
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SwitchOff();

    std::vector<engine::Ref<engine::Renderer>> _renderers;
    engine::Ref<EntityStats> _entity;
    // Parallel to _renderers: entry i belongs to renderer i, null slots included; sized in Awake.
    std::vector<engine::MaterialPropertyBlock> _blocks;
};

}  // namespace game
