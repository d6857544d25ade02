#pragma once
// The character on the main menu, posed for the weapon it holds (the equipped one).
#include <string_view>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class Animator;
}

namespace game {

class ShootingBehaviour;

class PlayerMainMenuBehaviour : public engine::Component {
    HB_REFLECT(PlayerMainMenuBehaviour, engine::Component)
public:
    static constexpr std::string_view WeaponTypeParam = "WeaponType";

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ApplyPose();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<ShootingBehaviour> _shooting;
};

}  // namespace game
