/*
 * Polls each frame whether the player is inside the box and, once so, activates the listed
 * objects. Start must have hidden them first, and empty references are skipped in both passes.
 */
#include "level/EnableObjectsTrigger.h"

#include "entities/PlayerBehaviour.h"
#include "level/SpawnedMobs.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider.h"

namespace game {

HB_REGISTER(EnableObjectsTrigger)

void EnableObjectsTrigger::Reflect(engine::Reflector<EnableObjectsTrigger>& r) {
    r.Field(HB_FIELD(_objectsToEnable));
}

void EnableObjectsTrigger::Awake() {
    _collider = gameObject().GetComponent<engine::BoxCollider>();
    _player = engine::FindObjectOfType<PlayerBehaviour>();
}

void EnableObjectsTrigger::Start() {
    for (auto& o : _objectsToEnable)
        if (engine::GameObject* g = o.get()) g->SetActive(false);
}

void EnableObjectsTrigger::Update() {
    if (!SpawnedMobs::PlayerInside(_collider, _player.get())) return;
    for (auto& o : _objectsToEnable)
        if (engine::GameObject* g = o.get()) g->SetActive(true);
    // Deactivating its own object ends the polling, so the objects are not switched on again if
    // something later hides them.
    gameObject().SetActive(false);
}

}  // namespace game
