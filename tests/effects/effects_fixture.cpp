/*
 * Registers the spawn recorder with the reflection system, without any fields.
 */
#include "EffectsFixture.h"

#include "platform/data/ReflectionBuilder.h"

namespace effects_test {

HB_REGISTER(SpawnRecorder)
void SpawnRecorder::Reflect(engine::Reflector<SpawnRecorder>&) {}

}  // namespace effects_test
