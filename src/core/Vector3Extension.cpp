/*
 * Flattens a vector by zeroing its height: (3, 4, 5) gives (3, 0, 5).
 */
#include "core/Vector3Extension.h"

namespace game::Vector3Extension {

engine::Vector3 ExcludeY(const engine::Vector3& vector) {
    return {vector.x, 0.0f, vector.z};
}

}  // namespace game::Vector3Extension
