/*
 * Moves a component through its lifecycle hooks, using flags that run Awake and Start at most once
 * and pair each OnDisable with an earlier OnEnable. Activate queues the component on its scene,
 * and RunStart later makes the Start call. Routines are handed to the current World with the
 * component as their owner.
 */
#include "platform/object/Component.h"

#include "platform/debug/Assert.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"
#include "platform/time/Routine.h"

namespace engine {

Transform& Component::transform() const {
    return _gameObject->transform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_gameObject || !_gameObject->activeInHierarchy() || !_gameObject->scene().isLive()) return;
    if (enabled)
        Activate();
    else if (_enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

void Component::Activate() {
    if (!_awoken) {
        _awoken = true;
        Awake();
    }
    // Tested after Awake, which may itself have disabled the component or deactivated its object.
    if (_enabled && !_enabledCalled && _gameObject->activeInHierarchy() && !isDestroyRequested()) {
        _enabledCalled = true;
        OnEnable();
        if (!_started && !_startQueued) {
            _startQueued = true;
            _gameObject->scene().QueueStart(this);
        }
    }
}

void Component::Deactivate() {
    if (_enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
    StopAllCoroutines();
}

void Component::RunStart() {
    _startQueued = false;
    // A component disabled while queued misses this turn; with the queued flag already cleared,
    // its next activation queues it again.
    if (_started || !_enabledCalled) return;
    _started = true;
    Start();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    World* world = World::Current();
    HB_ASSERT(world, "Routines need a running World; create one before starting a routine.");
    if (!_gameObject->activeInHierarchy()) return {};  // an inactive object runs no routines
    return world->routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (World* world = World::Current()) world->routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (World* world = World::Current()) world->routines().StopAll(this);
}

}  // namespace engine
