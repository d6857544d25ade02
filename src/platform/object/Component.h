#pragma once
// Base of every behaviour attached to a scene object, with the lifecycle hooks the gameplay
// relies on:
//   Awake      once, when the object is first active (even if the component is disabled)
//   OnEnable   at every activation of an enabled component on an active object
//   Start      once, before the component's first Update
//   FixedUpdate every 0.02 s physics step; Update every frame; LateUpdate after all Updates
//   OnDisable  when it stops being active and enabled; OnDestroy when destroyed (if awoken)
// Inactive objects and disabled components get no updates. Deactivating the object or
// destroying the component stops its routines.
#include <cstdint>

#include "platform/data/Reflected.h"
#include "platform/object/Object.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class Collider;
struct ControllerColliderHit;
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Component : public Object, public Reflected {
public:
    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return _enabledCalled; }

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    const TypeInfo* GetTypeInfo() const override { return nullptr; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics messages. Trigger messages reach every component of both objects, enabled or
    // not, so that a trigger zone hears about a visitor even while it is switching off.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // A character controller on this object touched a collider while moving.
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
    // The object's layer changed (colliders update their collision filter).
    virtual void OnLayerChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    friend struct PhysicsMessages;
    void Activate();
    void Deactivate();
    void RunStart();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not since
    bool _started = false;
    bool _startQueued = false;
    bool _dead = false;  // destroyed; deleted when the scene compacts
};

}  // namespace engine
