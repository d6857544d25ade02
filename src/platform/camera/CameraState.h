#pragma once
// What one virtual camera wants the real camera to do this frame, built up stage by stage.
#include "platform/data/EnumNames.h"
#include "platform/math/Vector.h"

namespace engine {

// The stages of a virtual camera's pipeline, in the order they run. Extensions are called
// after each of them.
enum class CameraStage { Body, Aim, Noise, Finalize };

struct CameraState {
    Vector3 RawPosition{0, 0, 0};  // where the body put the camera, extensions may move it
    Quaternion RawOrientation = IdentityRotation();
    // Shake and the like: added to the drawn picture only (Camera::ViewProjection), never to
    // the camera's transform.
    Vector3 PositionCorrection{0, 0, 0};

    Vector3 FinalPosition() const { return RawPosition + PositionCorrection; }
};

}  // namespace engine

HB_ENUM_NAMES(engine::CameraStage, "Body", "Aim", "Noise", "Finalize")
