/*
 * Listens for the stats' OnBecameMonster event from Awake to OnDestroy and switches two lists of
 * objects when it is raised; empty references are skipped.
 */
#include "allies/AllyMutationHandler.h"

#include "entities/EntityStats.h"
#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(AllyMutationHandler)

void AllyMutationHandler::Reflect(engine::Reflector<AllyMutationHandler>& r) {
    r.Field(HB_FIELD(_stats)).Field(HB_FIELD(_objectsToEnable)).Field(HB_FIELD(_objectsToDisable));
    r.Method(HB_METHOD(HandleTransformation));
}

void AllyMutationHandler::Awake() {
    if (EntityStats* stats = _stats.get())
        _subscription = stats->OnBecameMonster.Subscribe([this] { HandleTransformation(); }, this);
}

void AllyMutationHandler::OnDestroy() {
    // The subscribed callback captures this component, so it has to be removed before the
    // component is gone.
    if (EntityStats* stats = _stats.get()) stats->OnBecameMonster.Unsubscribe(_subscription);
}

void AllyMutationHandler::HandleTransformation() {
    for (auto& o : _objectsToEnable)
        if (engine::GameObject* go = o.get()) go->SetActive(true);
    // Runs second, so an object in both lists ends up inactive.
    for (auto& o : _objectsToDisable)
        if (engine::GameObject* go = o.get()) go->SetActive(false);
}

}  // namespace game
