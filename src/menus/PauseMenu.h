#pragma once
// The pause button of a level and its panel: pause stops game time and the level's input and
// shows resume, restart and quit-to-menu. The window losing the player's attention pauses too.
// Leaving the scene always resumes, so no scene inherits a stopped clock.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"

namespace game {

class PauseMenu : public engine::Component {
    HB_REFLECT(PauseMenu, engine::Component)
public:
    void Pause();
    void Resume();
    // Replays the level from its start; what was picked up since the last save is dropped, as
    // after a defeat.
    void Restart();
    // Back to the main menu itself (not on into the level), dropping unsaved pickups.
    void QuitToMenu();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show(bool paused);

    engine::Ref<engine::GameObject> _panel;        // resume, restart, quit
    engine::Ref<engine::GameObject> _pauseButton;  // hidden while paused
    engine::Event<bool>::Id _focusSubscription = 0;
};

}  // namespace game
