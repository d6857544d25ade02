/*
 * Moves objects between the player's transform and the scene root through methods exposed to
 * reflection, so that events can call them by name. The player is looked up once in Awake and kept
 * in a reference that SetToPlayer can renew.
 */
#include "level/ResetParent.h"

#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"

namespace game {

HB_REGISTER(ResetParent)

void ResetParent::Reflect(engine::Reflector<ResetParent>& r) {
    r.Field(HB_FIELD(UpdatePosition))
        .Field(HB_FIELD(LocalPoisiton))
        .Field(HB_FIELD(ObjectsToReset))
        .Method(HB_METHOD(SetToPlayer))
        .Method(HB_METHOD(ResetParentCurrent))
        .Method(HB_METHOD(ResetParentAll));
}

void ResetParent::Awake() {
    _player = engine::FindObjectOfType<PlayerBehaviour>();
}

void ResetParent::SetToPlayer() {
    // Searches again when the reference is empty, for instance when no player existed yet at
    // Awake.
    if (!_player) _player = engine::FindObjectOfType<PlayerBehaviour>();
    PlayerBehaviour* player = _player.get();
    if (!player) return;
    transform().SetParent(&player->transform(), true);
    // Must follow SetParent, because the position is meant relative to the new parent.
    if (UpdatePosition) transform().SetLocalPosition(LocalPoisiton);
}

void ResetParent::ResetParentCurrent() {
    transform().SetParent(nullptr, true);
}

void ResetParent::ResetParentAll() {
    // Empty entries and objects already destroyed are skipped.
    for (auto& o : ObjectsToReset)
        if (engine::GameObject* g = o.get()) g->transform().SetParent(nullptr, true);
}

}  // namespace game
