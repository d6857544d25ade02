/*
 * Registers RevivingMob with an empty Reflect, so it reflects no fields.
 */
#include "level/SpawnFixture.h"

#include "platform/data/ReflectionBuilder.h"

namespace hbtest {

HB_REGISTER(RevivingMob)

void RevivingMob::Reflect(engine::Reflector<RevivingMob>&) {}

}  // namespace hbtest
