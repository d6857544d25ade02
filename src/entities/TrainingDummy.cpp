/*
 * Registers a target that adds no reflected fields of its own.
 */
#include "entities/TrainingDummy.h"

#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(TrainingDummy)

void TrainingDummy::Reflect(engine::Reflector<TrainingDummy>&) {}

}  // namespace game
