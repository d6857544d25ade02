#pragma once
// Small vector operations shared by the gameplay components.
#include "platform/math/Vector.h"

namespace game::Vector3Extension {

// The vector flattened onto the ground plane: y set to 0, the length not restored.
engine::Vector3 ExcludeY(const engine::Vector3& vector);

}  // namespace game::Vector3Extension
