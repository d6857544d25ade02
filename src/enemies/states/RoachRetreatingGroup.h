#pragma once
// A roach backing off or circling between bites: back to chasing once the target is beyond
// the safe radius or the next bite is allowed; to the non-combat group when the target is lost.
#include "enemies/states/StateGroup.h"

namespace game {
class RoachBehaviour;
}

namespace game::AI {

class RoachRetreatingGroup : public StateGroup {
public:
    static constexpr const char* RetreatingState = "RoachRetreating";
    static constexpr const char* CirclingState = "RoachCircling";
    bool CheckConditions() override;

protected:
    RoachBehaviour* Roach() const;
};

}  // namespace game::AI
