#include "platform/physics/SphereCollider.h"

#include "platform/ReflectionBuilder.h"

namespace engine {

HB_REGISTER(SphereCollider)

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    r.Field("radius", &SphereCollider::radius);
}

}  // namespace engine
