/*
 * Registers BoxCollider with the reflection system, listing size as its field.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/data/ReflectionBuilder.h"

namespace engine {

HB_REGISTER(BoxCollider)

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
    r.Field(HB_FIELD(size));
}

}  // namespace engine
