#pragma once
// The shop: a carousel of weapons, one shown at a time, with its numbers, the player's gold
// and silver, and buy or equip for the shown weapon. A purchase writes the whole inventory
// at once; equipping writes the equipped weapon, which the next level hands the player.
#include <vector>

#include "economy/UsableWeapon.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/SceneEvent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class InventoryWeaponUI;

class ShopUI : public engine::Component {
    HB_REFLECT(ShopUI, engine::Component)
public:
    engine::SceneEvent OnPurchaseDone;
    engine::SceneEvent OnPurchaseCanceled;

    // The buttons' handlers.
    void MoveNext();
    void MoveBack();
    void EquipCurrentWeapon();
    void BuyCurrentWeapon();
    void LoadMainMenu();

    void UpdateShopData();
    void UpdateWeaponInfo();

    InventoryWeaponUI* SelectedWeapon() const { return _selectedWeapon.get(); }
    UsableWeapon EquipedWeapon() const { return _equipedWeapon; }
    // The carousel in display order and the two buttons, for programs that press them.
    const std::vector<engine::Ref<InventoryWeaponUI>>& Weapons() const { return _weapons; }
    engine::Button* BuyButton() const { return _buyButton.get(); }
    engine::Button* EquipeButton() const { return _equipeButton.get(); }

protected:
    void Start() override;

private:
    UsableWeapon GetTargetWeapon() const;
    void Show(int index);
    void UpdateAll();
    void UpdateButtons();

    std::vector<engine::Ref<InventoryWeaponUI>> _weapons;
    engine::Ref<engine::Button> _equipeButton;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Text> _priceText;
    engine::Ref<engine::Text> _weaponNameText;
    engine::Ref<engine::Text> _goldDataText;
    engine::Ref<engine::Text> _silverDataText;
    engine::Ref<engine::Text> _damageDataText;
    engine::Ref<engine::Text> _rangeDataText;
    engine::Ref<engine::Text> _fireRateDataText;

    engine::Ref<InventoryWeaponUI> _selectedWeapon;
    UsableWeapon _equipedWeapon = UsableWeapon::Rifle;
    int _currentIndex = 0;
};

}  // namespace game
