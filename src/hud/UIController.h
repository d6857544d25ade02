#pragma once
// Switches the level's panels on the level's start and end (start prompt, progress, victory,
// lose) and writes the kills, targets and frame-rate lines every frame.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace engine {
class Text;
}

namespace game {

class LevelManager;

class UIController : public engine::Component {
    HB_REFLECT(UIController, engine::Component)

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnLevelStarted();
    void OnLevelFinished(bool victory);

    engine::Ref<engine::GameObject> _startUI;
    engine::Ref<engine::GameObject> _levelProgressUI;
    engine::Ref<engine::GameObject> _victoryUI;
    engine::Ref<engine::GameObject> _loseUI;
    engine::Ref<engine::Text> _targetsLeftText;
    engine::Ref<engine::Text> _progressText;
    engine::Ref<engine::Text> _fpsCounter;  // optional

    engine::Ref<LevelManager> _level;
};

}  // namespace game
