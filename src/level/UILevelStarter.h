#pragma once
// Starts the level when a press that began on the start target has lasted long enough. A press
// that began anywhere else never starts it, even after sliding onto the target, until the
// finger is lifted; a press that began on the target keeps counting when the finger slides
// away, so the player may start walking at once.
#include "core/StopWatch.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"

namespace engine {
class EventSystem;
class GraphicRaycaster;
}  // namespace engine

namespace game {

class UILevelStarter : public engine::Component {
    HB_REFLECT(UILevelStarter, engine::Component)
public:
    engine::Event<> OnLevelStarted;

    const StopWatch& HoldTimer() const { return _holdTimer; }
    engine::GameObject* CastTarget() const { return _castTarget.get(); }

protected:
    void Update() override;
    // Raises OnLevelStarted unless the level is already running.
    void StartLevel();

private:
    // Exactly one UI element under the pointer, and it is the target.
    bool TargetTest() const;

    // Hit tests only this canvas when set; every canvas otherwise.
    engine::Ref<engine::GraphicRaycaster> _raycaster;
    engine::Ref<engine::EventSystem> _eventSystem;
    engine::Ref<engine::GameObject> _castTarget;
    float _timeToStart = 0.5f;  // seconds
    StopWatch _holdTimer{0, false};
    bool _invalidCast = false;
};

}  // namespace game
