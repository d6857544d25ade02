#pragma once
// A target that only stands there and can be killed: for shooting practice scenes and tests.
#include "entities/EntityPathfinder.h"

namespace game {

class TrainingDummy : public EntityPathfinder {
    HB_REFLECT(TrainingDummy, EntityPathfinder)
};

}  // namespace game
