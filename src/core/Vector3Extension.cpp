#include "core/Vector3Extension.h"

namespace game {

engine::Vector3 ExcludeY(const engine::Vector3& vector) {
    return {vector.x, 0.0f, vector.z};
}

}  // namespace game
