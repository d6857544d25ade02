#pragma once
// The developer's shortcuts on the main menu: load a level by its number, add silver, back
// to the menu. The panel's opener shows only in development runs (DevelopmentOnly).
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {
class InputField;
}

namespace game {

class DebugPanel : public engine::Component {
    HB_REFLECT(DebugPanel, engine::Component)
public:
    static constexpr int AddedSilver = 1000;

    void LoadLevel();
    void AddMoney();
    void LoadMenu();

private:
    engine::Ref<engine::InputField> _inputField;
};

}  // namespace game
