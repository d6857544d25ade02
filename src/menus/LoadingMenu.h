#pragma once
// The main menu (scene 0): the player's name, the start button that loads the level to play
// with a running seconds counter while it loads, and the doors to the shop and the inventory
// screen.
#include <string>

#include "core/StopWatch.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Routine.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace game {

class LoadingMenu : public engine::Component {
    HB_REFLECT(LoadingMenu, engine::Component)
public:
    static constexpr std::string_view DefaultName = "Player#2436";
    static constexpr std::string_view BlankNameFallback = "Name#5436";

    // The scene the start button loads: the saved level index, at least 1.
    static int LevelToStart();

    // The menu's doors, for programs that press them as a finger does.
    engine::Button* StartButton() const { return _startSearching.get(); }
    engine::Button* ShopButton() const { return _loadShop.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ProcessSearchStart();
    void ProcessNameChanges(const std::string& text);
    void LoadInventoryScene();
    void LoadShopScene();
    engine::Routine LoadSceneDeleyed();

    engine::Ref<engine::GameObject> _loadingProcessObject;
    engine::Ref<engine::Button> _startSearching;
    engine::Ref<engine::Button> _loadShop;
    engine::Ref<engine::Button> _loadInventory;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::InputField> _input;
    std::string _inventorySceneName = "Inventory";
    std::string _shopSceneName = "Shop";
    StopWatch _watch{0, true};
};

}  // namespace game
