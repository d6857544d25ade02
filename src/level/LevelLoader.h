#pragma once
// Scene 0's forwarder: once a level has set the index of the level to play, coming back to
// scene 0 goes straight on to that level.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace game {

class LevelLoader : public engine::Component {
    HB_REFLECT(LevelLoader, engine::Component)
public:
    bool IsDebug = false;  // keeps scene 0 from forwarding

protected:
    void Start() override;
};

}  // namespace game
