// The shop played through its buttons with scripted touches, on the shipped shop scene with
// the prices and rates of a few weapons changed for the case at hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "MenuFixture.h"
#include "combat/WeaponData.h"
#include "economy/Inventory.h"
#include "economy/SaveSystem.h"
#include "menus/InventoryWeaponUI.h"
#include "menus/ShopUI.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using hbtest::MenuFixture;

// Overwrites single fields of a weapon's JSON asset and leaves the rest as shipped: passing only a
// _price of 400 for the Bat keeps its fire rate. A key the asset lacks is added. The parser throws
// on a missing or malformed file, so a misspelt weapon name fails the test instead of being
// ignored.
void EditWeapon(const std::filesystem::path& content, const std::string& weapon,
                const nlohmann::json& fields) {
    auto file = content / "assets" / "weapons" / (weapon + ".json");
    std::ifstream in(file);
    nlohmann::json asset = nlohmann::json::parse(in);
    // The same path is opened for writing next, which truncates it, so reading has to be finished
    // and the handle released first.
    in.close();
    for (auto& [key, value] : fields.items()) asset["fields"][key] = value;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when the function returns.
    std::ofstream(file) << asset.dump(2);
}

// Drives the shop by tapping its buttons and reads the result from three places: the labels on
// screen, the saved store and, in one test, the trace and analytics logs. A test that needs
// special prices or silver sets them before it opens a scene.
class ShopScenario : public MenuFixture {
protected:
    // The carousel in the shipped order (rifle, railgun, bat, minigun, rocket, crossbow,
    // tesla), the railgun at 100 and the minigun at 120, nothing else affordable with 150.
    void UseTestPrices() {
        UseEditedContent([](const std::filesystem::path& c) {
            EditWeapon(c, "Rifle",
                       {{"_price", 0}, {"_fireRate", 0.3}, {"_startShootingDeley", 0.1}});
            EditWeapon(c, "Railgun",
                       {{"_price", 100}, {"_fireRate", 0.25}, {"_startShootingDeley", 0.1}});
            EditWeapon(c, "Bat", {{"_price", 400}});
            EditWeapon(c, "Minigun", {{"_price", 120}});
            EditWeapon(c, "Rocket", {{"_price", 600}});
        });
    }
    std::string Label(const std::string& name) { return Get<engine::Text>(name)->text; }
    // Steps the carousel on with the arrow until it shows `weapon`; false after a full round.
    bool StepTo(const std::string& weapon) {
        // The name is compared before each tap, so a weapon already on show costs none. The limit
        // of 12 exceeds the seven weapons of the shipped round, so a missing weapon ends the loop
        // instead of hanging it.
        for (int i = 0; i < 12 && Weapon() != weapon; ++i) Tap("NextButton");
        return Weapon() == weapon;
    }
    // The weapon names the carousel shows, from the one on show round to it again.
    std::vector<std::string> WalkRound() {
        // The starting weapon is put in first and its return ends the walk without being added
        // again. The carousel then stands where it began, so a second call gives the same list. If
        // the first name never came back, the walk would stop after 12 taps.
        std::vector<std::string> seen{Weapon()};
        for (int i = 0; i < 12; ++i) {
            Tap("NextButton");
            if (Weapon() == seen.front()) break;
            seen.push_back(Weapon());
        }
        return seen;
    }
    // Reads the price from the content in use, so a test that calls this keeps working when the
    // shipped price changes. An asset without a price counts as 0.
    static int PriceInData(const std::string& weapon) {
        std::ifstream in(engine::ContentRoot() / "assets" / "weapons" / (weapon + ".json"));
        return nlohmann::json::parse(in)["fields"].value("_price", 0);
    }
    bool Shown(const std::string& name) { return Find(name)->activeInHierarchy(); }
    game::ShopUI* Shop() { return Get<game::ShopUI>("ShopUI"); }
    std::string Weapon() { return Label("weapon_name"); }
};

TEST_F(ShopScenario, AFreshInstallOpensOnTheEquippedRifleWithNothingToDo) {
    Open(0);
    Tap("ShopButton");
    ASSERT_EQ(SceneName(), "Shop");
    EXPECT_EQ(Weapon(), "Rifle");
    // The pair of buttons tells the state of the weapon on show: Buy for one not yet owned, an
    // active Equip for one owned, and a greyed Equip for the one in use.
    EXPECT_FALSE(Shown("BuyButton"));
    ASSERT_TRUE(Shown("EquipButton"));
    EXPECT_FALSE(Get<engine::Button>("EquipButton")->interactable) << "already equipped";
}

TEST_F(ShopScenario, BuyingTheAffordableRailgunSavesEverythingInOneBatchAndOffersToEquipIt) {
    UseTestPrices();
    // 150 covers the railgun at 100 and also the minigun at 120. The railgun comes earlier in the
    // carousel, so it is the one the shop should open on.
    Store().SetInt("Silver", 150);
    // Opened before the first scene so that the rows for the save and the purchase are caught.
    engine::Trace::Open(_data.Path() / "trace.jsonl");
    Open(0);
    Tap("ShopButton");
    ASSERT_EQ(SceneName(), "Shop");
    EXPECT_EQ(Weapon(), "Railgun") << "the first weapon that can be bought now";
    EXPECT_EQ(Label("price_value"), "100");
    EXPECT_EQ(Label("silver_value"), "150");
    // The rate is shots per second over the whole cycle of delay and interval: 1 / 0.35 = 2.857,
    // shown with two decimals.
    EXPECT_EQ(Label("rate_value"), "2.86") << "1 / (0.25 + 0.1)";
    EXPECT_TRUE(Shown("BuyButton"));
    EXPECT_FALSE(Shown("EquipButton"));

    Tap("BuyButton");
    EXPECT_EQ(Label("silver_value"), "50");
    // The label shows what the player sees and the store what a later session would load, so 150 -
    // 100 = 50 is checked in both.
    EXPECT_EQ(Store().GetInt("Silver"), 50);
    EXPECT_EQ(Store().GetInt("Railgun"), 1);
    EXPECT_FALSE(Shown("BuyButton"));
    ASSERT_TRUE(Shown("EquipButton"));
    EXPECT_TRUE(Get<engine::Button>("EquipButton")->interactable);
    EXPECT_TRUE(Shown("BoughtNotice"));

    // Closed before reading back, so the file holds all its rows.
    engine::Trace::Close();
    auto rows = engine::Trace::ReadFile(_data.Path() / "trace.jsonl");
    int saves = 0, purchases = 0;
    using engine::TraceValue;
    for (auto& row : rows) {
        if (row.Event() == "save") {
            ++saves;
            // One row is one transaction: the count and the flag land together.
            EXPECT_EQ(*row.Find("Silver"), TraceValue(50));
            EXPECT_EQ(*row.Find("Railgun"), TraceValue(1));
        }
        if (row.Event() == "purchase") {
            ++purchases;
            EXPECT_EQ(*row.Find("weapon"), TraceValue(std::string("Railgun")));
            EXPECT_EQ(*row.Find("price"), TraceValue(100));
        }
    }
    // The checks inside the loop run only for rows that exist, so an empty trace would pass them.
    // The exact counts rule that out, and also rule out a second save for the same purchase.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(purchases, 1);
    bool visited = false, bought = false;
    for (const auto& record : engine::Analytics::ReadLog()) {
        if (record.event == "Shop_Visited") visited = true;
        if (record.event == "Weapon_Bought") {
            bought = true;
            // Must hold before the pointer is dereferenced on the next line.
            ASSERT_NE(record.Find("name"), nullptr);
            EXPECT_EQ(std::get<std::string>(*record.Find("name")), "Railgun");
        }
    }
    EXPECT_TRUE(visited);
    EXPECT_TRUE(bought);

    Tap("EquipButton");
    EXPECT_EQ(Store().GetInt(game::SaveSystem::EquipedWeapon), 1);
    EXPECT_FALSE(Get<engine::Button>("EquipButton")->interactable);
    EXPECT_EQ(Shop()->EquipedWeapon(), game::UsableWeapon::Railgun);
}

TEST_F(ShopScenario, NotEnoughSilverChangesNothingAndSaysSo) {
    UseTestPrices();
    Store().SetInt("Silver", 150);
    Open("Shop");
    ASSERT_EQ(Weapon(), "Railgun");
    // The first tap lands on the Bat and the second on the Minigun.
    Tap("NextButton");
    Tap("NextButton");
    ASSERT_EQ(Weapon(), "Minigun");
    Tap("BuyButton");  // 120 of 150: bought
    Tap("NextButton");
    ASSERT_EQ(Weapon(), "Rocket");
    Tap("BuyButton");  // 600 of 30
    // 150 - 120 leaves 30, and the refused rocket must not touch it.
    EXPECT_EQ(Label("silver_value"), "30");
    EXPECT_EQ(Store().GetInt("Rocket"), 0);
    EXPECT_TRUE(Shown("PoorNotice"));
    // The weapon stays on offer, so the purchase can be tried again later.
    EXPECT_TRUE(Shown("BuyButton"));
}

TEST_F(ShopScenario, TheCarouselWrapsBothWaysAndShowsEachWeaponsNumbers) {
    UseTestPrices();
    Open("Shop");
    ASSERT_EQ(Weapon(), "Rifle") << "nothing affordable: the equipped weapon";
    // 1 / 0.4 is exactly 2.5 and is shown without a trailing zero, whereas the railgun's 2.857 is
    // rounded to 2.86.
    EXPECT_EQ(Label("rate_value"), "2.5") << "1 / (0.3 + 0.1)";
    EXPECT_EQ(Label("damage_value"), "25");
    EXPECT_EQ(Label("range_value"), "12");

    Tap("PreviousButton");
    EXPECT_EQ(Weapon(), "Tesla") << "back from the first entry shows the last";
    // The entry objects carry the weapons' names. Their own active flags are checked because the
    // label could be right while the old model was still switched on.
    EXPECT_TRUE(Find("Tesla")->activeSelf());
    EXPECT_FALSE(Find("Rifle")->activeSelf());
    Tap("NextButton");
    EXPECT_EQ(Weapon(), "Rifle") << "on from the last entry shows the first";
    Tap("NextButton");
    EXPECT_EQ(Weapon(), "Railgun");
    EXPECT_EQ(Label("rate_value"), "2.86");
    EXPECT_EQ(Label("price_value"), "100");
}

TEST_F(ShopScenario, TheCarouselHoldsEveryWeaponTheDataSellsInWeaponOrder) {
    Open("Shop");
    ASSERT_EQ(Weapon(), "Rifle");
    // Not the ally weapons (AllyBat, AllyRifle) nor the bonus gun, which the data also holds.
    EXPECT_EQ(WalkRound(), (std::vector<std::string>{"Rifle", "Railgun", "Bat", "Minigun", "Rocket",
                                                     "Crossbow", "Tesla"}));
    // The literal list above pins the shipped order, while this one is built from the weapon data,
    // so the carousel and the data cannot drift apart unnoticed. The walk can be repeated because
    // the first one ended back at the Rifle.
    std::vector<std::string> fromData;
    for (const game::WeaponData* d : game::ShopUI::ShopWeapons())
        fromData.emplace_back(game::ToString(d->Name()));
    EXPECT_EQ(WalkRound(), fromData);
}

// Runs the same purchase three times. The first two use the scene's own entries and the last
// removes the Tesla's entry, where the shop must still show, sell and equip the weapon.
TEST_F(ShopScenario, TheCrossbowAndTheTeslaAreSoldAtTheirPricesAndCanBeEquipped) {
    struct Case {
        std::string weapon;
        int number;        // stored under the equipped-weapon key
        bool withoutLook;  // the scene's own entry for it taken out
    };
    for (const Case& c :
         {Case{"Crossbow", 6, false}, Case{"Tesla", 7, false}, Case{"Tesla", 7, true}}) {
        // The Tesla appears in two cases, so the suffix tells their failures apart.
        SCOPED_TRACE(c.weapon + (c.withoutLook ? " (template)" : ""));
        if (c.withoutLook)
            UseEditedContent([](const std::filesystem::path& content) {
                auto file = content / "scenes" / "shop.json";
                std::ifstream in(file);
                nlohmann::json scene = nlohmann::json::parse(in);
                in.close();
                for (auto& o : scene["objects"]) {
                    if (o.value("id", "") == "shop") {
                        // Depends on the shop object's first component being the one that holds
                        // the weapon list. If components are reordered in the scene, this index
                        // has to follow.
                        auto& list = o["components"][0]["fields"]["_weapons"];
                        list.erase(std::remove(list.begin(), list.end(), "@entry_tesla"),
                                   list.end());
                    }
                    if (o.value("id", "") == "canvas") {
                        // The entry object has to go as well as the reference to it, or the scene
                        // would still contain a look for the Tesla.
                        auto& kids = o["children"];
                        for (auto it = kids.begin(); it != kids.end(); ++it)
                            if (it->value("id", "") == "entry_tesla") {
                                // Erasing invalidates the iterator, so the loop has to be left at
                                // once.
                                kids.erase(it);
                                break;
                            }
                    }
                }
                std::ofstream(file) << scene.dump(1);
            });
        const int price = PriceInData(c.weapon);
        // With a price of 0 the checks on the silver below could pass without anything being paid.
        ASSERT_GT(price, 0);
        // Enough to buy the weapon with an odd remainder. At a price of 100 it would be 207 before
        // and 107 after, so the remainder is neither zero nor the price itself.
        const int silver = 2 * price + 7;
        Store().SetInt("Silver", silver);
        // The cases share one store, and the Tesla bought in the second must be unowned again for
        // the third. The equipped weapon goes back to 0 for the same reason.
        Store().SetInt(c.weapon, 0);
        Store().SetInt(game::SaveSystem::EquipedWeapon, 0);
        // The inventory is static and outlives a case, so what it holds in memory is dropped along
        // with the saved values.
        game::Inventory::ResetForTests();
        Open("Shop");
        // With this much silver the shop may open on some other affordable weapon, so the test
        // steps to the one it wants.
        ASSERT_TRUE(StepTo(c.weapon));
        EXPECT_TRUE(Find(c.weapon)->activeInHierarchy()) << "its entry is the one on show";
        EXPECT_EQ(Label("price_value"), std::to_string(price));
        ASSERT_TRUE(Shown("BuyButton"));
        Tap("BuyButton");
        EXPECT_EQ(Label("silver_value"), std::to_string(silver - price));
        EXPECT_EQ(Store().GetInt("Silver"), silver - price);
        EXPECT_EQ(Store().GetInt(c.weapon), 1);
        ASSERT_TRUE(Shown("EquipButton"));
        EXPECT_FALSE(Shown("BuyButton"));
        Tap("EquipButton");
        EXPECT_EQ(Store().GetInt(game::SaveSystem::EquipedWeapon), c.number);
        EXPECT_FALSE(Get<engine::Button>("EquipButton")->interactable);
    }
}

}  // namespace
