/*
 * Registers CapsuleCollider with the reflection system, listing radius and height as its fields.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/data/ReflectionBuilder.h"

namespace engine {

HB_REGISTER(CapsuleCollider)

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
    r.Field(HB_FIELD(radius)).Field(HB_FIELD(height));
}

}  // namespace engine
