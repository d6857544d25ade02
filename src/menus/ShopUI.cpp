/*
 * Start builds the carousel from the weapon assets, chooses the entry to open on and shows it.
 * From then on _currentIndex and _selectedWeapon name the entry on screen, and Show changes both
 * together. Buying and equipping act on that entry, after which UpdateAll redraws the money, the
 * weapon's numbers and the buttons. Buying changes the inventory in memory first and undoes it if
 * the save fails, whereas equipping writes the store first and changes memory only once that
 * succeeds.
 */
#include "menus/ShopUI.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "combat/WeaponData.h"
#include "economy/Inventory.h"
#include "economy/SaveSystem.h"
#include "menus/InventoryWeaponUI.h"
#include "platform/data/Asset.h"
#include "platform/data/DataError.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/object/Instantiate.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/services/Preferences.h"
#include "platform/services/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsEventsHandler.h"

namespace game {

HB_REGISTER(ShopUI)

void ShopUI::Reflect(engine::Reflector<ShopUI>& r) {
    r.Field(HB_FIELD(OnPurchaseDone))
        .Field(HB_FIELD(OnPurchaseCanceled))
        .Field(HB_FIELD(_weapons))
        .Field(HB_FIELD(_entryTemplate))
        .Field(HB_FIELD(_equipeButton))
        .Field(HB_FIELD(_buyButton))
        .Field(HB_FIELD(_priceText))
        .Field(HB_FIELD(_weaponNameText))
        .Field(HB_FIELD(_goldDataText))
        .Field(HB_FIELD(_silverDataText))
        .Field(HB_FIELD(_damageDataText))
        .Field(HB_FIELD(_rangeDataText))
        .Field(HB_FIELD(_fireRateDataText))
        .Method(HB_METHOD(MoveNext))
        .Method(HB_METHOD(MoveBack))
        .Method(HB_METHOD(EquipCurrentWeapon))
        .Method(HB_METHOD(BuyCurrentWeapon))
        .Method(HB_METHOD(LoadMainMenu));
}

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

// An unset key gives 0. The cast checks no range, so a damaged number passes through here; Start
// copes with it by falling back to the first entry.
UsableWeapon StoredEquipedWeapon() {
    return static_cast<UsableWeapon>(
        engine::Preferences::Current().GetInt(SaveSystem::EquipedWeapon, 0));
}

}  // namespace

// Lists the weapons on sale, in enum order. An asset that fails to load is logged and skipped, so
// one bad file does not empty the shop.
std::vector<const WeaponData*> ShopUI::ShopWeapons() {
    std::vector<const WeaponData*> out;
    for (const std::string& path : engine::AssetDatabase::PathsIn("weapons")) {
        const WeaponData* data = nullptr;
        try {
            data = engine::AssetDatabase::Load<WeaponData>(path);
        } catch (const engine::DataLoadError& e) {
            // --validate names the fault; the shop sells what it can read.
            engine::Log::Errorf("The shop leaves out the weapon asset '{}': {}", path, e.what());
            continue;
        }
        if (!data || data->Name() == UsableWeapon::BonusGun) continue;
        // Only the asset filed under its weapon's own name counts, so a second asset naming the
        // same weapon under another path does not add a second entry.
        if (path != "weapons/" + std::string(ToString(data->Name()))) continue;
        out.push_back(data);
    }
    // This order is also the order of the carousel, and so decides which affordable weapon
    // GetTargetWeapon meets first.
    std::stable_sort(out.begin(), out.end(), [](const WeaponData* a, const WeaponData* b) {
        return static_cast<int>(a->Name()) < static_cast<int>(b->Name());
    });
    return out;
}

// Rebuilds _weapons with at most one entry per weapon on sale. It prefers an entry already placed
// in the scene, then a copy of the template, and otherwise logs an error and leaves the weapon
// out.
void ShopUI::BuildCarousel() {
    std::vector<engine::Ref<InventoryWeaponUI>> looks = std::move(_weapons);
    _weapons.clear();
    // Marks the placed entries that were taken. The rest are switched off at the end, including a
    // second entry for a weapon that already has one.
    std::vector<bool> used(looks.size(), false);
    InventoryWeaponUI* templ = _entryTemplate.get();
    if (templ) templ->gameObject().SetActive(false);
    for (const WeaponData* data : ShopWeapons()) {
        InventoryWeaponUI* entry = nullptr;
        for (std::size_t i = 0; i < looks.size() && !entry; ++i) {
            InventoryWeaponUI* look = looks[i].get();
            if (look && !used[i] && look->Weapon() == data->Name()) {
                entry = look;
                used[i] = true;
            }
        }
        if (!entry && templ) {
            // The template is off, so the copy wakes only once it has its weapon.
            engine::GameObject* copy =
                engine::Instantiate(templ->gameObject(), templ->transform().parent());
            copy->SetName(std::string(ToString(data->Name())));
            entry = copy->GetComponent<InventoryWeaponUI>();
            entry->Assign(data->Name(), data);
        }
        // Compares pointers, not contents. A placed entry with null data also ends up here and
        // receives its asset, while a fresh template copy already matches.
        if (entry && entry->Data() != data) {
            // The data on sale decides the price and the numbers shown.
            engine::Log::Warningf(
                "The shop entry '{}' names another asset than weapons/{}; it "
                "shows weapons/{}.",
                entry->gameObject().name(), ToString(data->Name()), ToString(data->Name()));
            entry->Assign(data->Name(), data);
        }
        if (!entry) {
            engine::Log::Errorf(
                "The shop '{}' has no entry for {} and no _entryTemplate; the weapon is not "
                "on sale until it gets one.",
                gameObject().name(), ToString(data->Name()));
            continue;
        }
        _weapons.emplace_back(entry);
    }
    for (std::size_t i = 0; i < looks.size(); ++i) {
        InventoryWeaponUI* look = looks[i].get();
        if (!look || used[i]) continue;
        look->gameObject().SetActive(false);
        engine::Log::Warningf(
            "The shop entry '{}' stands for {}, which the weapon data does not "
            "sell; it is left out.",
            look->gameObject().name(), ToString(look->Weapon()));
    }
}

void ShopUI::Start() {
    Inventory::Initialize();
    BuildCarousel();
    // Must be set before Show, because UpdateButtons compares it with the entry shown.
    _equipedWeapon = StoredEquipedWeapon();
    const UsableWeapon target = GetTargetWeapon();
    int found = -1;
    for (std::size_t i = 0; i < _weapons.size(); ++i) {
        InventoryWeaponUI* entry = _weapons[i].get();
        if (!entry) continue;
        // Every entry goes off here, so the one that Show switches on is the only one visible.
        entry->gameObject().SetActive(false);
        if (entry->Weapon() == target) found = static_cast<int>(i);
    }
    if (found < 0) {
        // A stored weapon the carousel does not hold (a damaged store, a weapon taken out of
        // the shop): open on the first entry rather than on nothing.
        engine::Log::Errorf("The shop has no entry for {}; it opens on its first entry.",
                            static_cast<int>(target));
        found = 0;
    }
    // With an empty carousel, found is still set to 0 above, and Show would index past the end.
    if (!_weapons.empty()) Show(found);
    if (AnalyticsEventsHandler* a = AnalyticsEventsHandler::Instance) a->SendShopVisited("Visited");
}

// Gives the first weapon in carousel order that is affordable and not owned, or else the stored
// equipped one. With 300 silver, an owned weapon at 100 and unowned ones at 250 and 280, it picks
// the one at 250.
UsableWeapon ShopUI::GetTargetWeapon() const {
    const int silver = Inventory::GetItemCount(ItemName::Silver);
    for (const auto& ref : _weapons) {
        const InventoryWeaponUI* entry = ref.get();
        const WeaponData* data = entry ? entry->Data() : nullptr;
        if (data && data->Price() <= silver && !Inventory::GetWeaponStatus(data->Name()))
            return data->Name();
    }
    return StoredEquipedWeapon();
}

// The index must lie within _weapons; it is not checked here. The old entry goes off before the
// new one comes on, because in a carousel of one they are the same object and the reverse order
// would leave it hidden.
void ShopUI::Show(int index) {
    if (InventoryWeaponUI* old = _selectedWeapon.get()) old->gameObject().SetActive(false);
    _currentIndex = index;
    _selectedWeapon = _weapons[static_cast<std::size_t>(index)];
    if (InventoryWeaponUI* entry = _selectedWeapon.get()) entry->gameObject().SetActive(true);
    UpdateAll();
}

void ShopUI::MoveNext() {
    if (_weapons.empty()) return;
    int next = _currentIndex + 1;
    // Wraps at the end: with four entries, index 3 gives 4, which becomes 0.
    Show(next >= static_cast<int>(_weapons.size()) ? 0 : next);
}

void ShopUI::MoveBack() {
    if (_weapons.empty()) return;
    int back = _currentIndex - 1;
    // Wraps at the start: with four entries, index 0 gives -1, which becomes 3.
    Show(back < 0 ? static_cast<int>(_weapons.size()) - 1 : back);
}

void ShopUI::BuyCurrentWeapon() {
    InventoryWeaponUI* entry = _selectedWeapon.get();
    const WeaponData* data = entry ? entry->Data() : nullptr;
    if (!data) return;
    const int price = data->Price();
    if (Inventory::GetItemCount(ItemName::Silver) < price) {
        OnPurchaseCanceled.Invoke();
        return;
    }
    // Payment and ownership both change before the save, so a single SaveAllValues call covers
    // them together.
    Inventory::RemoveItems(ItemName::Silver, price);
    Inventory::SetWeaponStatus(data->Name(), true);
    try {
        Inventory::SaveAllValues();
    } catch (const std::exception& e) {
        // Nothing was written: the purchase is undone in memory too, so the silver is not
        // spent on a weapon the next start would not know of.
        Inventory::SetWeaponStatus(data->Name(), false);
        Inventory::AddItem(ItemName::Silver, price);
        engine::Log::Errorf("The purchase of {} could not be saved: {}", ToString(data->Name()),
                            e.what());
        // Redraws before the cancel event, so its listeners find the labels and buttons showing
        // the restored state.
        UpdateAll();
        OnPurchaseCanceled.Invoke();
        return;
    }
    // Reached only after a successful save, so a purchase that was undone leaves no trace record
    // and no analytics event.
    engine::Trace::Write("purchase",
                         {{"weapon", std::string(ToString(data->Name()))}, {"price", price}});
    UpdateAll();
    if (AnalyticsEventsHandler* a = AnalyticsEventsHandler::Instance)
        a->SendWeaponBought(ToString(data->Name()));
    OnPurchaseDone.Invoke();
}

void ShopUI::EquipCurrentWeapon() {
    InventoryWeaponUI* entry = _selectedWeapon.get();
    if (!entry) return;
    try {
        // If this write throws, _equipedWeapon keeps its old value and the equip button stays
        // usable for another try.
        engine::Preferences::Current().SetInt(SaveSystem::EquipedWeapon,
                                              static_cast<int>(entry->Weapon()));
    } catch (const std::exception& e) {
        engine::Log::Errorf("The equipped weapon could not be saved: {}", e.what());
        return;
    }
    _equipedWeapon = entry->Weapon();
    UpdateAll();
}

void ShopUI::UpdateAll() {
    UpdateShopData();
    UpdateWeaponInfo();
    UpdateButtons();
}

void ShopUI::UpdateShopData() {
    SetText(_goldDataText, fmt::format("{}", Inventory::GetItemCount(ItemName::Gold)));
    SetText(_silverDataText, fmt::format("{}", Inventory::GetItemCount(ItemName::Silver)));
    const InventoryWeaponUI* entry = _selectedWeapon.get();
    // Without data the price label keeps its previous text.
    if (entry && entry->Data()) SetText(_priceText, fmt::format("{}", entry->Data()->Price()));
}

void ShopUI::UpdateWeaponInfo() {
    const InventoryWeaponUI* entry = _selectedWeapon.get();
    const WeaponData* data = entry ? entry->Data() : nullptr;
    if (!data) return;
    SetText(_weaponNameText, std::string(ToString(data->Name())));
    SetText(_damageDataText, fmt::format("{}", entry->AdditionalDamage + data->Damage()));
    SetText(_rangeDataText, fmt::format("{}", data->AttackRadius()));
    // Both parts are added as time per shot, and the label shows the inverse. For example, 0.25
    // plus 0.05 gives 0.3, so 3.333 shots per second, rounded to 3.33.
    const float period = data->FireRate() + data->StartShootingDeley();
    if (period > 0) {
        const float perSecond = 1.0f / period;
        const float rounded = std::round(perSecond * 100.0f) / 100.0f;
        SetText(_fireRateDataText, fmt::format("{}", rounded));
    } else {
        // A period of zero or less has no meaningful rate, and zero would divide by zero, so a
        // dash is shown.
        SetText(_fireRateDataText, "-");
    }
}

void ShopUI::UpdateButtons() {
    const InventoryWeaponUI* entry = _selectedWeapon.get();
    const WeaponData* data = entry ? entry->Data() : nullptr;
    // Without data this is false, so the buy button shows and the equip button is hidden.
    const bool owned = data && Inventory::GetWeaponStatus(data->Name());
    if (engine::Button* buy = _buyButton.get()) buy->gameObject().SetActive(!owned);
    if (engine::Button* equip = _equipeButton.get()) {
        equip->gameObject().SetActive(owned);
        // The weapon already equipped keeps its equip button visible but not pressable.
        equip->SetInteractable(entry && _equipedWeapon != entry->Weapon());
    }
}

void ShopUI::LoadMainMenu() {
    engine::SceneManager::LoadScene(0);
}

}  // namespace game
