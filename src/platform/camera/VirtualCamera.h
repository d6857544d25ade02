#pragma once
// A virtual camera: it follows a target from a fixed world offset (easing after it), looks at
// the target, runs its extensions after each stage of that pipeline, and offers the result to
// the CameraBrain on the real camera. Of the enabled virtual cameras the one with the highest
// priority is live (the latest enabled among equals).
#include <vector>

#include "platform/camera/CameraState.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace engine {

class VirtualCameraExtension;

class VirtualCamera : public Component {
    HB_REFLECT(VirtualCamera, Component)
public:
    int priority = 10;
    Ref<GameObject> follow;
    Vector3 followOffset{0, 10, -8};  // world units, from the target to the camera
    Vector3 lookOffset{0, 1, 0};      // world units, from the target to the point looked at
    float damping = 0.15f;            // seconds to close most of the gap; 0 follows rigidly

    // The live camera of the current scene, none when no virtual camera is enabled.
    static VirtualCamera* Live();

    // One pass of the pipeline with `deltaTime` seconds since the last (the first pass, and
    // the first with a new target, put the camera in place at once).
    void UpdateState(float deltaTime);
    const CameraState& State() const { return _state; }
    // Puts the camera in place at once on the next pass.
    void Snap() { _snap = true; }

    void AddExtension(VirtualCameraExtension* extension);
    void RemoveExtension(VirtualCameraExtension* extension);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RunExtensions(CameraStage stage, float deltaTime);

    static inline std::vector<VirtualCamera*> _enabled;  // in the order they were enabled

    CameraState _state;
    std::vector<Ref<VirtualCameraExtension>> _extensions;
    Vector3 _bodyPosition{0, 0, 0};  // the follow position before extensions moved it
    Vector3 _velocity{0, 0, 0};
    Ref<GameObject> _followed;
    bool _snap = true;
};

}  // namespace engine
