#pragma once
// Lights up to three stars one after another when the level ends, one fewer for each ally that
// died. Must sit on an object that is active from the start of the level: it subscribes on its
// first frame.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class Image;
}

namespace game {

class LevelManager;
class PlayerAimBehaviour;

class VictoryUI : public engine::Component {
    HB_REFLECT(VictoryUI, engine::Component)
public:
    static constexpr int MaxStars = 3;
    static constexpr float StarInterval = 0.333f;  // seconds

    const std::vector<engine::Ref<engine::Image>>& Stars() const { return _stars; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine ShowStars();

    std::vector<engine::Ref<engine::Image>> _stars;  // in display order
    engine::Ref<PlayerAimBehaviour> _playerAim;
    engine::Ref<LevelManager> _level;
};

}  // namespace game
