/*
 * Raises usable jolts to OnJolt's subscribers; the radius must be positive because the listener
 * divides by it.
 */
#include "platform/camera/CameraImpulse.h"

#include <cmath>

namespace engine {

void CameraImpulse::Generate(const Vector3& position, float strength, float radius) {
    if (!_enabled || !(strength > 0) || !(radius > 0) || !std::isfinite(strength) ||
        !std::isfinite(radius))
        return;
    OnJolt.Raise(CameraJolt{position, strength, radius});
}

}  // namespace engine
