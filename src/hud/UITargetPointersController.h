#pragma once
// Hands the enemies near the player that are off screen to a fixed set of edge pointers. The
// first scan comes one scan period after the start; from then on the pointers are refreshed
// every frame.
#include <vector>

#include "core/StopWatch.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class PlayerBehaviour;
class UITracker;

class UITargetPointersController : public engine::Component {
    HB_REFLECT(UITargetPointersController, engine::Component)

protected:
    void Awake() override;
    void Update() override;

private:
    void Refresh();

    float _scanRadius = 10;  // world units around the player
    float _scanRate = 1;     // seconds before the first scan
    std::vector<engine::Ref<UITracker>> _trackers;
    engine::Ref<PlayerBehaviour> _player;
    StopWatch _scanWatch{0, true};
};

}  // namespace game
