#pragma once
// Scene 0's start button action until the main menu takes it over: loads the saved level,
// never the menu itself.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace game {

class SavedLevelStarter : public engine::Component {
    HB_REFLECT(SavedLevelStarter, engine::Component)
public:
    // The scene index to load: the saved level index, at least 1 (1 when none is saved).
    static int SavedLevelIndex();
    void LoadSavedLevel();

protected:
    void Start() override;
};

}  // namespace game
