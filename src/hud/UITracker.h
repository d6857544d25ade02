#pragma once
// An edge pointer for one off-screen enemy: it sits at the screen border in the enemy's
// direction, turned towards it, with an icon for the special enemy classes (mothers, cork
// enemies and the alpha roach; ordinary enemies get an invisible icon).
#include <string>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class Camera;
class Image;
class UiRect;
}  // namespace engine

namespace game {

class EntityBehaviour;
class PlayerBehaviour;

class UITracker : public engine::Component {
    HB_REFLECT(UITracker, engine::Component)
public:
    void SetTarget(EntityBehaviour* target);
    EntityBehaviour* Target() const { return _target.get(); }
    bool IsDefaultTracker() const { return _isDeafultTracker; }

    // The icon a target gets: the class's own sprite, or the default one. The classes are
    // known by name, so they need not exist yet for the tracker to be built.
    std::string IconFor(const EntityBehaviour& target) const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void ShowDefaultIcon();

    engine::Ref<engine::Camera> _camera;  // kept for scenes that name one; the UI is screen space
    engine::Ref<engine::UiRect> _pointer;
    float _borderSize = 50;  // pixels
    engine::Ref<engine::Image> _iconImage;
    std::string _defaultSprite;
    std::string _momSprite;
    std::string _corkSprite;
    std::string _alphaImage;
    engine::Ref<EntityBehaviour> _target;
    engine::Ref<PlayerBehaviour> _player;
    bool _isDeafultTracker = true;
};

}  // namespace game
