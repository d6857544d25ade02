#include "platform/physics/MeshCollider.h"

#include "platform/ReflectionBuilder.h"

namespace engine {

HB_REGISTER(MeshCollider)

void MeshCollider::Reflect(Reflector<MeshCollider>& r) {
    r.Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
}

}  // namespace engine
