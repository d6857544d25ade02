#pragma once
// The sphere trigger that wins the level: armed only once every target is dead, so standing in
// the finish before the last target dies wins at the moment it dies.
#include "level/SphereTrigger.h"

namespace game {

class FinishTrigger : public SphereTrigger {
    HB_REFLECT(FinishTrigger, SphereTrigger)

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
