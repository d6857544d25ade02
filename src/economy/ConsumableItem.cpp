/*
 * Finds the player once in Awake, then filters each trigger entry by layer, identity and the used
 * flag before it fires the event and the derived pickup's action.
 */
#include "economy/ConsumableItem.h"

#include "core/GameConstants.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"
#include "platform/physics/Collider.h"

namespace game {

HB_REGISTER(ConsumableItem)

void ConsumableItem::Reflect(engine::Reflector<ConsumableItem>& r) {
    r.Field(HB_FIELD(OnInterracted));
}

void ConsumableItem::Awake() {
    _player = engine::FindObjectOfType<PlayerBehaviour>();
}

void ConsumableItem::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& visitor = other.gameObject();
    if (visitor.layer() != GameConstants::AllyLayerIndex) return;
    if (!_player || &visitor != &_player->gameObject() || _interracted) return;
    // Listeners run before the action because the action may deactivate this object; a pickup
    // label uses that moment to detach itself.
    OnInterracted.Invoke();
    HandleInterraction();
    _interracted = true;
}

}  // namespace game
