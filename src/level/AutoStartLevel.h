#pragma once
// A starter that needs no gesture: it starts the scene's level on its first frame, for
// practice and test scenes. Levels that players play start by the hold-to-start target.
#include "level/UILevelStarter.h"

namespace game {

class AutoStartLevel : public UILevelStarter {
    HB_REFLECT(AutoStartLevel, UILevelStarter)

protected:
    void Start() override;
    void Update() override {}

private:
    bool _startAtOnce = true;
};

}  // namespace game
