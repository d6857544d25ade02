/*
 * Builds a mask for one layer from its name, so these functions do not use the index constants.
 */
#include "core/GameConstants.h"

#include "platform/object/Layers.h"

namespace game::GameConstants {

int AllyMask() {
    return engine::LayerMask::GetMask({AllyLayerName});
}
int EnemyMask() {
    return engine::LayerMask::GetMask({EnemyLayerName});
}
int DestroyableMask() {
    return engine::LayerMask::GetMask({DestroyableLayerName});
}

}  // namespace game::GameConstants
