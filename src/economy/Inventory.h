#pragma once
// What the player owns for the whole run of the process: item counts and weapon ownership.
// The tables live in memory and reach the preference store only through SaveAllValues.
#include <array>
#include <stdexcept>

#include "economy/ItemName.h"
#include "economy/UsableWeapon.h"

namespace game {

// Raised by every inventory operation that runs before Inventory::Initialize.
class InventoryNotInitializedError : public std::logic_error {
public:
    InventoryNotInitializedError() : std::logic_error("You should initialize Inventory first!") {}
};

class Inventory {
public:
    Inventory() = delete;

    static bool Initialized() { return _initialized; }
    // Fills the tables with the defaults (nothing but the rifle owned) and loads the store.
    // Runs once per process; later calls do nothing, whatever the store holds by then.
    static void Initialize();
    // Replaces every count and ownership flag with the stored value, dropping unsaved changes.
    static void LoadValuesFromSave();
    // Writes every count and ownership flag to the store in one transaction.
    static void SaveAllValues();

    // These change only memory. Counts saturate at the 32-bit limits instead of wrapping.
    static void AddItem(ItemName item, int val);
    static void RemoveItems(ItemName item, int val);
    static int GetItemCount(ItemName item);
    static bool GetWeaponStatus(UsableWeapon weapon);
    static void SetWeaponStatus(UsableWeapon weapon, bool status);

    // The tables are process-wide and Initialize runs once per process; tests need a fresh
    // process state for each case without starting a new process.
    static void ResetForTests();

private:
    static void RequireInitialized();

    static inline std::array<int, AllItemNames.size()> _collectedItems{};
    static inline std::array<bool, AllUsableWeapons.size()> _buyedWeapon{};
    static inline bool _initialized = false;
};

}  // namespace game
