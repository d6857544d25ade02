#pragma once
// Keeps its object (the one holding the camera) at a fixed world offset from a target, above
// and behind it by default, easing after it with a critically damped spring and looking at
// the target. The first frame with a (new) target snaps into place, so a level never opens
// with the camera gliding in from the origin.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace engine {

class FollowCamera : public Component {
    HB_REFLECT(FollowCamera, Component)
public:
    // Puts the camera in place at once (after a teleport or a target change).
    void Snap();

    Ref<GameObject> target;
    Vector3 offset{0, 10, -8};    // world units, from the target to the camera
    Vector3 lookOffset{0, 1, 0};  // world units, from the target to the point looked at
    float smoothTime = 0.15f;     // seconds to close most of the gap; 0 follows rigidly

protected:
    void LateUpdate() override;

private:
    Ref<GameObject> _followed;  // the target the camera was last put in place for
    Vector3 _velocity{0, 0, 0};
};

}  // namespace engine
