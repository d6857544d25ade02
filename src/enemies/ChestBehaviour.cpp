#include "enemies/ChestBehaviour.h"

#include "economy/ConsumableItem.h"
#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(ChestBehaviour)

void ChestBehaviour::Reflect(engine::Reflector<ChestBehaviour>& r) {
    r.Field(HB_FIELD(OnDestroyed)).Field(HB_FIELD(OnHitted));
}

void ChestBehaviour::Awake() {
    EntityBehaviour::Awake();
    _itemToDrop = gameObject().GetComponentInChildren<ConsumableItem>(true);
    if (_stats) _hitSubscription = _stats->OnDamageTaken.Subscribe([this] { HandleHit(); }, this);
    if (_itemToDrop) _itemToDrop->gameObject().SetActive(false);
}

void ChestBehaviour::OnDestroy() {
    if (_stats) _stats->OnDamageTaken.Unsubscribe(_hitSubscription);
    EntityBehaviour::OnDestroy();
}

namespace {
// The state-machine allies are known by their class name: they build after the enemies,
// which may not include them.
bool IsStateMachineAlly(const EntityBehaviour& attacker) {
    for (const engine::TypeInfo* t = attacker.GetTypeInfo(); t; t = t->base)
        if (t->name == "BaseAllyBehaviour") return true;
    return false;
}
}  // namespace

void ChestBehaviour::TakeDamage(const AttackInfo& info) {
    if (EntityBehaviour* attacker = info.Attacker(); attacker && IsStateMachineAlly(*attacker))
        return;
    EntityBehaviour::TakeDamage(info);
}

void ChestBehaviour::HandleHit() {
    OnHitted.Invoke();
}

void ChestBehaviour::ProcessDeath() {
    EntityBehaviour::ProcessDeath();
    OnDestroyed.Invoke();
    if (!_itemToDrop) return;
    engine::GameObject& item = _itemToDrop->gameObject();
    // Off the chest, so that it stays in the world when the broken chest goes.
    item.transform().SetParent(nullptr, true);
    item.SetActive(true);
}

}  // namespace game
