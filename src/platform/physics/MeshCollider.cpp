/*
 * Registers MeshCollider with reflection and exposes its vertex and index lists as fields.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/data/ReflectionBuilder.h"

namespace engine {

HB_REGISTER(MeshCollider)

void MeshCollider::Reflect(Reflector<MeshCollider>& r) {
    r.Field(HB_FIELD(vertices)).Field(HB_FIELD(indices));
}

}  // namespace engine
