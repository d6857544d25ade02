#include "platform/physics/CapsuleCollider.h"

#include "platform/ReflectionBuilder.h"

namespace engine {

HB_REGISTER(CapsuleCollider)

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
    r.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}

}  // namespace engine
