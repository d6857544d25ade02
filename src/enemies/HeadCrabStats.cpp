/*
 * Makes attaching count as a death: Awake subscribes to the crab's OnAttached, the handler raises
 * the death events, and IsDead answers true for an attached crab even with health left.
 */
#include "enemies/HeadCrabStats.h"

#include "enemies/HeadCrabBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/services/Trace.h"

namespace game {

HB_REGISTER(HeadCrabStats)

void HeadCrabStats::Reflect(engine::Reflector<HeadCrabStats>&) {}

void HeadCrabStats::Awake() {
    EntityStats::Awake();
    _crab = gameObject().GetComponent<HeadCrabBehaviour>();
    if (_crab)
        _attachedSubscription = _crab->OnAttached.Subscribe([this] { TriggerDeath(); }, this);
}

// The handler captures this object, so it has to be taken off before the stats go away.
void HeadCrabStats::OnDestroy() {
    if (_crab) _crab->OnAttached.Unsubscribe(_attachedSubscription);
}

bool HeadCrabStats::IsDead() const {
    return EntityStats::IsDead() || (_crab && _crab->IsAttched());
}

void HeadCrabStats::TriggerDeath() {
    engine::Trace::Write("death", {{"who", gameObject().name()}, {"by", "attached"}});
    // No deactivation: the crab stays on the head it took.
    OnDied.Raise();
    OnDiedCB.Raise(this);
}

}  // namespace game
