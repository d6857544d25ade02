#pragma once
// The shop: a carousel of weapons, one shown at a time, with its numbers, the player's gold
// and silver, and buy or equip for the shown weapon. A purchase writes the whole inventory
// at once; equipping writes the equipped weapon, which the next level hands the player.
//
// The carousel holds every weapon the weapon data sells (ShopWeapons), in the order of the
// weapons' numbers. The scene's entries give the weapons their looks; a weapon without one
// gets a copy of the entry template, so a weapon added to the data is never missing here.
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
class WeaponData;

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
    // The carousel, in display order (complete from the first frame on).
    const std::vector<engine::Ref<InventoryWeaponUI>>& Entries() const { return _weapons; }

    // The weapons on sale: every asset weapons/<Name> whose data is that weapon, the bonus gun
    // (handed out in levels, never sold) left out; ordered by weapon number. Ally weapons and
    // other variants live under other names and stay out.
    static std::vector<const WeaponData*> ShopWeapons();
    UsableWeapon EquipedWeapon() const { return _equipedWeapon; }
    // The carousel in display order and the two buttons, for programs that press them.
    const std::vector<engine::Ref<InventoryWeaponUI>>& Weapons() const { return _weapons; }
    engine::Button* BuyButton() const { return _buyButton.get(); }
    engine::Button* EquipeButton() const { return _equipeButton.get(); }

protected:
    void Start() override;

private:
    void BuildCarousel();
    UsableWeapon GetTargetWeapon() const;
    void Show(int index);
    void UpdateAll();
    void UpdateButtons();

    std::vector<engine::Ref<InventoryWeaponUI>> _weapons;
    engine::Ref<InventoryWeaponUI> _entryTemplate;  // the look of a weapon with no entry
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
