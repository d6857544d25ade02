/*
 * Registers the sphere collider and lists its radius as a reflected field.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/data/ReflectionBuilder.h"

namespace engine {

HB_REGISTER(SphereCollider)

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    r.Field(HB_FIELD(radius));
}

}  // namespace engine
