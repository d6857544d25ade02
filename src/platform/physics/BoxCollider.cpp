#include "platform/physics/BoxCollider.h"

#include "platform/ReflectionBuilder.h"

namespace engine {

HB_REGISTER(BoxCollider)

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
    r.Field("size", &BoxCollider::size);
}

}  // namespace engine
