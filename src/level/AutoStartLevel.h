#pragma once
// Starts the scene's level on the first frame, with no start gesture: for practice and test
// scenes. Levels that players play start by the hold-to-start target instead.
#include "platform/Component.h"
#include "platform/Reflection.h"

namespace game {

class AutoStartLevel : public engine::Component {
    HB_REFLECT(AutoStartLevel, engine::Component)

protected:
    void Start() override;

private:
    bool _startAtOnce = true;
};

}  // namespace game
