/*
 * Keeps item counts and weapon flags in process-wide arrays indexed by enum value, with the
 * preference store as their saved copy. Initialize comes first: reads, changes, loads and saves
 * throw until it has run. Changes touch only the arrays, so one that SaveAllValues has not written
 * is lost at the next load.
 */
#include "economy/Inventory.h"

#include <climits>
#include <string>

#include "platform/services/Preferences.h"
#include "platform/services/Trace.h"

namespace game {
namespace {

// The array argument only supplies N, the number of members, so the bound follows the enum's own
// member list.
template <class Enum, std::size_t N>
std::size_t IndexOf(Enum value, const std::array<Enum, N>&, const char* typeName) {
    // A negative value converts to a huge unsigned index, so the single comparison below rejects
    // both ends of the range.
    auto index = static_cast<std::size_t>(value);
    if (index >= N) {
        throw std::out_of_range(std::string(typeName) + " value " +
                                std::to_string(static_cast<int>(value)) +
                                " is not a member; the inventory has no entry for it.");
    }
    return index;
}

std::size_t Index(ItemName item) {
    return IndexOf(item, AllItemNames, "ItemName");
}
std::size_t Index(UsableWeapon weapon) {
    return IndexOf(weapon, AllUsableWeapons, "UsableWeapon");
}

// A wrapped count would turn a hoard of silver into a debt; stopping at the limit is the
// closest value that can be stored in the 32-bit store.
int SaturatingAdd(int a, long long b) {
    // Adding in 64 bits keeps the sum exact until it is clamped: INT_MAX plus 1 is computed in
    // full and then stored as INT_MAX.
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace

void Inventory::RequireInitialized() {
    if (!_initialized) throw InventoryNotInitializedError();
}

void Inventory::Initialize() {
    if (_initialized) return;
    _collectedItems.fill(0);
    _buyedWeapon.fill(false);
    _buyedWeapon[Index(UsableWeapon::Rifle)] = true;
    // Has to be set before the load, which itself throws on an uninitialized inventory.
    _initialized = true;
    LoadValuesFromSave();
}

void Inventory::LoadValuesFromSave() {
    RequireInitialized();
    const engine::Preferences& store = engine::Preferences::Current();
    // Member names serve as the store keys, and a key that is absent reads as 0.
    for (ItemName item : AllItemNames)
        _collectedItems[Index(item)] = store.GetInt(ToString(item), 0);
    for (UsableWeapon weapon : AllUsableWeapons) {
        // Only exactly 1 means owned; the rifle is owned whatever the store says.
        bool owned = store.GetInt(ToString(weapon), 0) == 1 || weapon == UsableWeapon::Rifle;
        _buyedWeapon[Index(weapon)] = owned;
    }
}

void Inventory::SaveAllValues() {
    RequireInitialized();
    engine::Preferences& store = engine::Preferences::Current();
    store.Batch([&store] {
        for (ItemName item : AllItemNames)
            store.SetInt(ToString(item), _collectedItems[Index(item)]);
        for (UsableWeapon weapon : AllUsableWeapons)
            store.SetInt(ToString(weapon), _buyedWeapon[Index(weapon)] ? 1 : 0);
    });
    // The values are copied now and moved into the callback, so the row shows what this save wrote
    // even if the counts change before the commit.
    if (engine::Trace::IsOpen()) {
        engine::TraceFields written;
        for (ItemName item : AllItemNames)
            written.emplace_back(std::string(ToString(item)), _collectedItems[Index(item)]);
        for (UsableWeapon weapon : AllUsableWeapons)
            written.emplace_back(std::string(ToString(weapon)),
                                 _buyedWeapon[Index(weapon)] ? 1 : 0);
        // Inside a victory's save this waits for the outer commit: the row says it is saved.
        store.AfterCommit(
            [written = std::move(written)] { engine::Trace::Write("save", written); });
    }
}

void Inventory::AddItem(ItemName item, int val) {
    RequireInitialized();
    // An invalid item throws here, before any count has changed.
    int& count = _collectedItems[Index(item)];
    count = SaturatingAdd(count, val);
}

void Inventory::RemoveItems(ItemName item, int val) {
    RequireInitialized();
    int& count = _collectedItems[Index(item)];
    // Widening before negating matters for INT_MIN, whose negation does not fit in an int. There
    // is no floor at zero: removing 5 from a count of 3 leaves -2.
    count = SaturatingAdd(count, -static_cast<long long>(val));
}

int Inventory::GetItemCount(ItemName item) {
    RequireInitialized();
    return _collectedItems[Index(item)];
}

bool Inventory::GetWeaponStatus(UsableWeapon weapon) {
    RequireInitialized();
    return _buyedWeapon[Index(weapon)];
}

void Inventory::SetWeaponStatus(UsableWeapon weapon, bool status) {
    RequireInitialized();
    _buyedWeapon[Index(weapon)] = status;
}

void Inventory::ResetForTests() {
    _collectedItems.fill(0);
    _buyedWeapon.fill(false);
    // Clearing the flag lets the next Initialize fill the tables and read the store again.
    _initialized = false;
}

}  // namespace game
