#pragma once
// Shakes its virtual camera with the jolts of CameraImpulse: at the Noise stage it sets the
// state's position correction to a sum of fixed-frequency wobbles, one per jolt, each scaled
// by the jolt's strength, by how close it was to the followed object (or the camera, with
// nothing followed) and by a fade from full to nothing over decayTime. The wobble is a fixed
// function of the jolt's age and its order of arrival: no random source is touched.
#include <vector>

#include "platform/camera/CameraImpulse.h"
#include "platform/camera/VirtualCameraExtension.h"

namespace engine {

class CameraImpulseListener : public VirtualCameraExtension {
    HB_REFLECT(CameraImpulseListener, VirtualCameraExtension)
public:
    float gain = 1;
    float decayTime = 0.5f;  // seconds for a jolt to die away
    float frequency = 14;    // wobbles per second
    float maxOffset = 0.6f;  // world units, whatever piles up

    void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                   float deltaTime) override;

    // The correction of the last pass; zero once every jolt has died away.
    const Vector3& Offset() const { return _offset; }
    int ActiveJolts() const { return static_cast<int>(_jolts.size()); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr std::size_t MaxPending = 16;  // jolts between two passes

    struct Active {
        float amplitude;  // world units, distance already applied
        float age;        // seconds
        unsigned serial;  // sets the jolt's wobble apart from the others
    };
    void Receive(const CameraJolt& jolt);

    std::vector<Active> _jolts;
    std::vector<CameraJolt> _arrived;  // waiting for the next pass, which knows the camera
    Vector3 _offset{0, 0, 0};
    unsigned _serial = 0;
};

}  // namespace engine
