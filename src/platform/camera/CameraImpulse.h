#pragma once
// Jolts of the camera from places in the world (an explosion, a heavy blow). Every enabled
// CameraImpulseListener shakes with them, less the farther they are from what its camera
// follows. A jolt only ever moves the drawn picture (Camera::ViewProjection), never the camera
// that gameplay, culling and input see, so shaking cannot change a run.
#include "platform/math/Vector.h"
#include "platform/time/Event.h"

namespace engine {

struct CameraJolt {
    Vector3 position{0, 0, 0};  // where it happened
    float strength = 0;         // world units of shake felt right at the place
    float radius = 0;           // world units; not felt beyond
};

class CameraImpulse {
public:
    CameraImpulse() = delete;

    // Ignored while shaking is off, or for a jolt without strength or reach.
    static void Generate(const Vector3& position, float strength, float radius);

    // The player's "camera shake" setting: off drops the shaking at once.
    static bool Enabled() { return _enabled; }
    static void SetEnabled(bool on) { _enabled = on; }

    static inline Event<const CameraJolt&> OnJolt;

private:
    static inline bool _enabled = true;
};

}  // namespace engine
