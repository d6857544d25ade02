#pragma once
// A line for the start scene that says when progress is not being kept (the preference store
// could not be opened and the game plays on one in memory) and why. It fills the Text on its
// own object; while saves work, that Text is switched off. Any start scene may place it.
#include <string>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {

class StoreNotice : public Component {
    HB_REFLECT(StoreNotice, Component)
public:
    std::string _lead = "Progress will not be kept:";  // shown before the reason

protected:
    void Awake() override;
};

}  // namespace engine
