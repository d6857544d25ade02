#pragma once
// Puts the real camera (on this object) where the live virtual camera wants it, after every
// frame's late updates. A change of live camera blends from the old picture to the new one
// over blendTime.
#include "platform/camera/CameraState.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/Event.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
    HB_REFLECT(CameraBrain, Component)
public:
    float blendTime = 0.5f;  // seconds

    // One pass: the live camera's pipeline, the blend, the transform. The world calls it
    // after every frame's late updates.
    void ManualUpdate(float deltaTime);
    VirtualCamera* ActiveCamera() const { return _active.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> _active;
    Vector3 _blendFromPosition{0, 0, 0};
    Quaternion _blendFromRotation = IdentityRotation();
    float _blendElapsed = 0;  // seconds
    bool _blending = false;
    Event<>::Id _subscription = 0;  // on the world's after-late-update hook
};

}  // namespace engine
