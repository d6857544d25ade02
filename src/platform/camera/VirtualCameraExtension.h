#pragma once
// A step added to a virtual camera's pipeline: the camera calls it after each stage with the
// state so far, which it may change. It registers with the virtual camera on its own object.
#include "platform/camera/CameraState.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {

class VirtualCamera;

class VirtualCameraExtension : public Component {
    HB_REFLECT(VirtualCameraExtension, Component)
public:
    // Called after every stage, whether or not this extension is enabled; an extension that
    // is switched off leaves the state alone.
    virtual void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage,
                                           CameraState& state, float deltaTime) = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Ref<VirtualCamera> _camera;
};

}  // namespace engine
