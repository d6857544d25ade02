/*
 * Registers the component and exposes its object list to reflection.
 */
#include "level/ObjectEnabler.h"

#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(ObjectEnabler)

void ObjectEnabler::Reflect(engine::Reflector<ObjectEnabler>& r) {
    r.Field(HB_FIELD(ObjectsToEnable));
}

}  // namespace game
