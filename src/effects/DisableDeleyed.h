#pragma once
// Switches its object off a while after being asked; asking again starts the wait over.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace game {

class DisableDeleyed : public engine::Component {
    HB_REFLECT(DisableDeleyed, engine::Component)
public:
    float TimeToDisable = 1;  // seconds

    void DisableWithDeley();

private:
    engine::Routine DisableLater();
    engine::RoutineHandle _disableRoutine;
};

}  // namespace game
