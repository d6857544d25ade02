#pragma once
// The bonus weapon on the heads-up display: the weapon's icon and a timer that drains over the
// bonus time. Counts scaled time from the pickup, as the bonus itself does.
#include <string>

#include "core/StopWatch.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/SceneEvent.h"

namespace engine {
class Image;
}

namespace game {

class PlayerBehaviour;
class WeaponObject;

class WeaponBonusWatch : public engine::Component {
    HB_REFLECT(WeaponBonusWatch, engine::Component)
public:
    engine::SceneEvent OnBonusStarted;
    engine::SceneEvent OnBonusFinished;
    engine::Ref<engine::Image> Timer;
    engine::Ref<engine::Image> Icon;
    std::string MinigunIcon;  // sprite
    std::string RocketIcon;   // sprite

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnEquiped(WeaponObject* weapon, float time);

    engine::Ref<PlayerBehaviour> _player;
    StopWatch _timer{0, true};
    float _targetTime = 0;  // seconds
};

}  // namespace game
