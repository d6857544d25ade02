#pragma once
// Keeps its object hidden unless the program runs as a development run (--dev), for the
// developer's tools in the shipped scenes.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace game {

class DevelopmentOnly : public engine::Component {
    HB_REFLECT(DevelopmentOnly, engine::Component)

protected:
    void Awake() override;
};

}  // namespace game
