#pragma once
// The alpha backing off or circling: as a roach's, and back to chasing as soon as a charge is
// allowed again at a target far enough to charge.
#include "enemies/states/RoachRetreatingGroup.h"

namespace game {
class AlphaRoach;
}

namespace game::AI {

class AlphaRetreatingGroup : public RoachRetreatingGroup {
public:
    bool CheckConditions() override;

protected:
    AlphaRoach* Alpha() const;
};

}  // namespace game::AI
